// flock on the directory itself: it needs no file, and the lock goes with
// the process however it ends. A folder that may not be read (mode 0333)
// cannot be opened for it, and a file system that makes flock a POSIX
// record lock (NFS) wants a descriptor open for the lock's kind, which a
// directory's is not for writing; there a lock file in the folder, open for
// reading and writing, takes its place. It stays behind: removing it would
// let a process waiting on the removed file change alongside one that
// locks a new one. Only the user's own regular file is locked, so that
// another user's file in a shared folder (a sticky /tmp) cannot hold the
// user's changes up; where there is none to be had, none is taken. Any user
// who may read a folder may lock it: in one that others may write (a
// sticky /tmp, mode 1777) the user's own lock file stands in for it too,
// which only the user may open.
#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// A minute in all: long enough for any save of another process to end, and
// short enough that a hold that never ends is reported while the person
// still waits for the answer.
int periodLength = 10000;
int periodCount = 6;

// 0 once `descriptor` is locked, else the failure: EWOULDBLOCK when another
// process held the lock through every period. The lock is tried again and
// again with growing pauses, as flock cannot wait for a while only.
int lockWhole(int descriptor, bool exclusive, const std::function<void()>& stillWaiting) {
    using Clock = std::chrono::steady_clock;
    const int kind = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto period = std::chrono::milliseconds(periodLength);
    const auto longestPause = std::chrono::milliseconds(50);
    auto pause = std::chrono::milliseconds(1);
    auto end = Clock::now() + period;
    for (int periods = 1;;) {
        if (flock(descriptor, kind) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno;
        const auto now = Clock::now();
        if (now < end) {
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - now));
            pause = std::min(pause * 2, longestPause);
            continue;
        }
        if (periods == periodCount)
            return EWOULDBLOCK;
        if (stillWaiting)
            stillWaiting();
        ++periods;
        end += period;
    }
}

// Whether users other than its owner may make and remove files in it.
bool othersMayWrite(int directory) {
    struct stat status {};
    return fstat(directory, &status) == 0 && (status.st_mode & S_IWOTH) != 0;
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

DirectoryLock::DirectoryLock(const std::string& directory, bool exclusive,
                             const std::function<void()>& stillWaiting) {
    int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int cause = descriptor < 0               ? errno
                : othersMayWrite(descriptor) ? EPERM
                                             : lockWhole(descriptor, exclusive, stillWaiting);
    if (cause != 0 && descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
    if (cause == ENOENT || cause == ENOTDIR || cause == EWOULDBLOCK) {
        error_ = cause;
        return;
    }
    // A file system without locks (ENOLCK) has none for a lock file either.
    if (cause == EACCES || cause == EPERM || cause == EBADF) {
        descriptor = openLockFile(directory);
        cause = descriptor < 0 ? 0 : lockWhole(descriptor, exclusive, stillWaiting);
        if (cause != 0) {
            close(descriptor);
            descriptor = -1;
        }
        if (cause == EWOULDBLOCK) {
            error_ = cause;
            return;
        }
    }
    descriptor_ = descriptor;
}

void DirectoryLock::setWaiting(int periodMilliseconds, int periods) {
    periodLength = periodMilliseconds;
    periodCount = periods;
}

int DirectoryLock::waitingPeriods() {
    return periodCount;
}

int DirectoryLock::periodMilliseconds() {
    return periodLength;
}

DirectoryLock::~DirectoryLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

} // namespace platform
