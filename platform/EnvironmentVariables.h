// Read access to the process environment for the foundation's own lookups
// (home directory, temporary directory). Names compare exactly, as on Linux.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The value of environment variable `name`, or nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

} // namespace platform
