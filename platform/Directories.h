// Directories: listing their entries, creating and removing them. Failures
// return -1 with the cause in errno.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The names in directory `path`, in the order the system lists them, without
// "." and "..". Returns 0, or -1 when the directory cannot be opened or read
// (`names` then holds what was read before the failure).
int listDirectoryNames(const std::string& path, std::vector<std::string>& names);

// Creates one directory (permissions as the process's umask allows).
int makeDirectory(const std::string& path);

// Removes one empty directory.
int removeDirectory(const std::string& path);

} // namespace platform
