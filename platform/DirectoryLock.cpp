// flock on the directory itself: it needs no file, and the lock goes with
// the process however it ends. A folder that may not be read (mode 0333)
// cannot be opened for it, and a file system that makes flock a POSIX
// record lock (NFS) wants a descriptor open for the lock's kind, which a
// directory's is not for writing; there a lock file in the folder, open for
// reading and writing, takes its place. It stays behind: removing it would
// let a process waiting on the removed file change alongside one that
// locks a new one. Only the user's own regular file is locked, so that
// another user's file in a shared folder (a sticky /tmp) cannot hold the
// user's changes up; where there is none to be had, none is taken.
#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// 0 once `descriptor` is locked, else the failure.
int lockWhole(int descriptor, bool exclusive) {
    while (flock(descriptor, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The user's own lock file in `directory`, open; -1 when there is none to be had.
int openLockFile(const std::string& directory) {
    const std::string path = directory + "/" + DirectoryLock::lockFileName;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

DirectoryLock::DirectoryLock(const std::string& directory, bool exclusive) {
    int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int cause = descriptor < 0 ? errno : lockWhole(descriptor, exclusive);
    if (cause != 0 && descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
    if (cause == ENOENT || cause == ENOTDIR) {
        error_ = cause;
        return;
    }
    // A file system without locks (ENOLCK) has none for a lock file either.
    if (cause == EACCES || cause == EPERM || cause == EBADF) {
        descriptor = openLockFile(directory);
        if (descriptor >= 0 && lockWhole(descriptor, exclusive) != 0) {
            close(descriptor);
            descriptor = -1;
        }
    }
    descriptor_ = descriptor;
}

DirectoryLock::~DirectoryLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

} // namespace platform
