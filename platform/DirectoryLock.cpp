// flock on the directory itself: it needs no lock file, and the lock goes
// with the process however it ends.
#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

DirectoryLock::DirectoryLock(const std::string& directory, bool exclusive) {
    descriptor_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ = errno;
        return;
    }
    while (flock(descriptor_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR) {
            error_ = errno;
            return;
        }
    }
}

DirectoryLock::~DirectoryLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

} // namespace platform
