// A lock on a directory for the length of one operation, held by every
// process that reads and rewrites a file of it: shared for reading,
// exclusive for a change (its reading included), so that two changes at
// once never lose one another. Where no lock can be had the operation goes
// on without one: the lock only keeps changes apart, and refusing a change
// for its sake would refuse what a folder and file system allow.
#pragma once

#include <string>

namespace platform {

class DirectoryLock {
public:
    DirectoryLock(const std::string& directory, bool exclusive);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // 0, or ENOENT (ENOTDIR) when there is no such directory.
    int error() const { return error_; }
    // Whether a lock is held.
    bool held() const { return descriptor_ >= 0; }

    // The file beside the directory's own files that stands in for the
    // directory where that cannot be locked.
    static constexpr const char* lockFileName = ".zidirid.lock";

private:
    int descriptor_ = -1;
    int error_ = 0;
};

} // namespace platform
