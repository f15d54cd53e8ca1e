// A lock on a directory for the length of one operation, held by every
// process that reads and rewrites a file of it: shared for reading,
// exclusive for a change (its reading included), so that two changes at
// once never lose one another.
#pragma once

#include <string>

namespace platform {

class DirectoryLock {
public:
    DirectoryLock(const std::string& directory, bool exclusive);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // 0, ENOENT when there is no such directory, or the failure.
    int error() const { return error_; }

private:
    int descriptor_ = -1;
    int error_ = 0;
};

} // namespace platform
