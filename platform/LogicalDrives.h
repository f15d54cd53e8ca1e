// The roots of the file system that scripts may list as "drives". On this
// system every file lies below the one root "/".
#pragma once

#include <string>
#include <vector>

namespace platform {

// The root texts, in the order the system reports them.
std::vector<std::string> logicalDriveRoots();

} // namespace platform
