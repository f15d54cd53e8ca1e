// What the file system knows about one path: whether it is there, what kind
// of thing it is, its size, permission bits, modification time and owner.
// Every function leaves the cause of a failure in errno, where the system
// error message of the message layer reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class FileKind { Regular, Directory, SymbolicLink, Other };

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::int64_t size = 0;     // bytes; meaningful for regular files
    unsigned mode = 0;         // the permission bits (low nine bits of st_mode)
    std::int64_t modified = 0; // seconds since 1970
    unsigned long ownerId = 0; // user id of the owner
    std::uint64_t device = 0;  // with `inode`, tells whether two paths are one file
    std::uint64_t inode = 0;
};

// Reads the status of `path` into `info`. With `followLinks` a symbolic link
// reports what it points to; without, it reports itself (kind SymbolicLink).
// Returns 0, or -1 with errno set.
int readFileInfo(const std::string& path, FileInfo& info, bool followLinks = true);

enum class Presence { Present, Missing, Unknown };

// Whether `path` names something (following symbolic links). Missing means
// the system said no such file; Unknown means the test itself failed (errno
// tells why).
Presence filePresence(const std::string& path);

// True for the errors that mean "no such file": a missing entry, or a path
// that runs through something that is not a directory.
bool isNoSuchFileError(int error);

// Whether the process may write into `path` (a file or a directory); when
// not, errno tells why.
bool isWritable(const std::string& path);

// The account name of the owner of `path`, or nothing when the status cannot
// be read or the owner has no account entry.
std::optional<std::string> fileOwnerName(const std::string& path);

} // namespace platform
