// A lock on a directory for the length of one operation, held by every
// process that reads and rewrites a file of it: shared for reading,
// exclusive for a change (its reading included), so that two changes at
// once never lose one another. Where no lock can be had the operation goes
// on without one: the lock only keeps changes apart, and refusing a change
// for its sake would refuse what a folder and file system allow. A lock
// another process holds is waited for in periods, each but the last told,
// and given up after the last: a process that never lets go holds up the
// operation for a while, not for ever.
#pragma once

#include <functional>
#include <string>

namespace platform {

class DirectoryLock {
public:
    // `stillWaiting` is called after every period but the last that the
    // lock was held by another process.
    DirectoryLock(const std::string& directory, bool exclusive,
                  const std::function<void()>& stillWaiting = {});
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // 0; ENOENT (ENOTDIR) when there is no such directory; EWOULDBLOCK when
    // another process held the lock for all the periods.
    int error() const { return error_; }
    // Whether a lock is held.
    bool held() const { return descriptor_ >= 0; }

    // The file beside the directory's own files that stands in for the
    // directory where that cannot be locked.
    static constexpr const char* lockFileName = ".zidirid.lock";

    // The wait for a lock another process holds: this many periods of this
    // many milliseconds (a minute, in six periods, unless a test says).
    static void setWaiting(int periodMilliseconds, int periods);
    static int waitingPeriods();
    static int periodMilliseconds();

private:
    int descriptor_ = -1;
    int error_ = 0;
};

} // namespace platform
