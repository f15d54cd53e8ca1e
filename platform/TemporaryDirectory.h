// The system's directory for temporary files: "TEMP", else "TMPDIR", else
// "/tmp". Temporary names without a directory of their own go here.
#pragma once

#include <string>

namespace platform {

// The directory text, without a trailing separator unless it is "/".
std::string systemTemporaryDirectory();

} // namespace platform
