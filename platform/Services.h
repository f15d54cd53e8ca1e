// The services database: the port of a named service, as the broker's well
// known port is found when the configuration does not give it.
#pragma once

#include <cstdint>

namespace platform {

// The port of the service for the protocol ("udp", "tcp") in host byte
// order; false when the database has no such entry.
bool lookupServicePort(const char* service, const char* protocol, std::uint16_t& port);

} // namespace platform
