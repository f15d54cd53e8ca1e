// The identity of this machine: its name and the first IPv4 address that name
// resolves to. Object identifiers and client credentials carry both, so the
// answer must not depend on anything but the host's own configuration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// This machine's name, or nothing when the system cannot tell it.
std::optional<std::string> hostName();

// The first IPv4 address `name` resolves to, the first octet in the most
// significant byte; nothing when it does not resolve to an IPv4 address.
std::optional<std::uint32_t> firstIPv4Address(const std::string& name);

} // namespace platform
