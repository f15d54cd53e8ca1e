// renameat2 with RENAME_NOREPLACE for renames; plain POSIX for the rest.
#include "platform/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    return renameWithoutReplacingByHand(from, to);
}

int renameWithoutReplacingByHand(const std::string& from, const std::string& to) {
    // A rename that is invalid in itself (a directory into its own subtree)
    // fails in the final rename with its own EINVAL.
    struct stat st;
    if (lstat(from.c_str(), &st) != 0)
        return -1;
    const bool directory = S_ISDIR(st.st_mode);
    if (!directory) {
        // link refuses an existing target by itself.
        if (link(from.c_str(), to.c_str()) == 0) {
            if (unlink(from.c_str()) == 0)
                return 0;
            const int unlinkErrno = errno;
            unlink(to.c_str());
            errno = unlinkErrno;
            return -1;
        }
        if (errno == EEXIST)
            return -1;
    }
    // Without links, the name is taken first by an exclusive creation, which
    // no other process can win as well; the rename then replaces only what
    // was made here (an empty directory for a directory).
    const int made = directory ? mkdir(to.c_str(), 0700)
                               : open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (made < 0)
        return -1;
    if (!directory)
        close(made);
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return 0;
    const int renameErrno = errno;
    if (directory)
        rmdir(to.c_str());
    else
        unlink(to.c_str());
    errno = renameErrno;
    return -1;
}

int changeMode(const std::string& path, unsigned mode) {
    return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : -1;
}

int removeFile(const std::string& path) {
    return unlink(path.c_str()) == 0 ? 0 : -1;
}

int touchFile(const std::string& path) {
    return utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0 ? 0 : -1;
}

int createFileExclusively(const std::string& path, unsigned mode) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return -1;
    close(fd);
    return 0;
}

unsigned newFileMode(unsigned mode) {
    // The mask can only be read by setting it; it is put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    return mode & ~static_cast<unsigned>(mask);
}

} // namespace platform
