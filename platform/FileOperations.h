// Operations on single files: renaming without ever replacing, permission
// bits, removal, modification time and exclusive creation. Each returns 0,
// or -1 with the cause in errno.
#pragma once

#include <string>

namespace platform {

// Renames a file or directory. An existing target is never replaced: the
// rename then fails with EEXIST.
int renameWithoutReplacing(const std::string& from, const std::string& to);

// The same for file systems that cannot refuse a replacement themselves
// (renameat2 answers EINVAL there): a file is moved by a hard link and the
// removal of its old name; where no hard link can be made, and for a
// directory, the target's name is first created exclusively, then renamed
// over. `renameWithoutReplacing` falls back on it; it is public so that it
// can be tested where the file system never needs it.
int renameWithoutReplacingByHand(const std::string& from, const std::string& to);

// Sets the permission bits of `path`.
int changeMode(const std::string& path, unsigned mode);

// Removes a file (a symbolic link itself, never what it points to).
int removeFile(const std::string& path);

// Sets the modification and access times of `path` to now.
int touchFile(const std::string& path);

// Creates `path` as a new empty file with permission bits `mode`; fails with
// EEXIST when anything of that name is already there (a dangling symbolic
// link included), so that the caller alone owns the new file.
int createFileExclusively(const std::string& path, unsigned mode = 0600);

// The permission bits a file created with protection `mode` gets: `mode`
// less the process's file-creation mask. A file finished under a temporary
// name takes them before it is put in place of a new target.
unsigned newFileMode(unsigned mode = 0666);

} // namespace platform
