// The process's current working directory, for the path types that make
// relative paths absolute. Linux paths can be far longer than the fixed
// buffers such code traditionally used, so the answer is a growing string.
#pragma once

#include <string>

namespace platform {

// Stores the current directory's path in `out` and returns true; returns
// false (leaving `out` unchanged) when the directory cannot be read, for
// instance because it was removed or is not reachable from the root.
bool currentDirectory(std::string& out);

} // namespace platform
