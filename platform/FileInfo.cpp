// File status through stat/lstat and access; owner names through the user
// database.
#include "platform/FileInfo.h"

#include "platform/UserAccount.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int readFileInfo(const std::string& path, FileInfo& info, bool followLinks) {
    struct stat st;
    int rc = followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    // On failure `info` keeps what it held before.
    if (rc != 0)
        return -1;
    if (S_ISREG(st.st_mode))
        info.kind = FileKind::Regular;
    else if (S_ISDIR(st.st_mode))
        info.kind = FileKind::Directory;
    else if (S_ISLNK(st.st_mode))
        info.kind = FileKind::SymbolicLink;
    else
        info.kind = FileKind::Other;
    info.size = static_cast<std::int64_t>(st.st_size);
    // Drops the file type and the set-user-ID, set-group-ID and sticky bits: 0104755 becomes 0755.
    info.mode = static_cast<unsigned>(st.st_mode) & 0777u;
    info.modified = static_cast<std::int64_t>(st.st_mtime);
    info.ownerId = static_cast<unsigned long>(st.st_uid);
    info.device = static_cast<std::uint64_t>(st.st_dev);
    info.inode = static_cast<std::uint64_t>(st.st_ino);
    return 0;
}

Presence filePresence(const std::string& path) {
    if (access(path.c_str(), F_OK) == 0)
        return Presence::Present;
    // A directory on the way that may not be searched gives EACCES, hence Unknown: the file may
    // well exist.
    return isNoSuchFileError(errno) ? Presence::Missing : Presence::Unknown;
}

bool isNoSuchFileError(int error) {
    return error == ENOENT || error == ENOTDIR;
}

bool isWritable(const std::string& path) {
    // access checks with the real user and group ids, not the effective ones.
    return access(path.c_str(), W_OK) == 0;
}

std::optional<std::string> fileOwnerName(const std::string& path) {
    FileInfo info;
    // A failed status read puts the caller's errno back, so here the empty result is the only sign
    // of it.
    const int savedErrno = errno;
    if (readFileInfo(path, info) != 0) {
        errno = savedErrno;
        return std::nullopt;
    }
    return accountName(info.ownerId);
}

} // namespace platform
