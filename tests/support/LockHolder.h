// Another process that holds the whole-file lock of a folder or file until
// the test lets go, as another program of the user, or of another user,
// would hold it; and the holds a change of a file in a folder is tried
// with, under short waits.
#pragma once

#include "platform/DirectoryLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

class LockHolder {
public:
    // Holds `path`'s exclusive lock once constructed; as the user `uid`
    // where that is not the test's own.
    explicit LockHolder(const std::string& path, uid_t uid = geteuid()) {
        int ready[2], release[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);
            if (uid != geteuid() && (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 ||
                                     setresuid(uid, uid, uid) != 0))
                _exit(1);
            const int locked = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (locked < 0 || flock(locked, LOCK_EX) != 0)
                _exit(2);
            if (write(ready[1], "x", 1) != 1)
                _exit(3);
            char ignored;
            while (read(release[0], &ignored, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char byte = 0;
        held_ = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        EXPECT_TRUE(held_) << "the holder did not get the lock of " << path;
    }
    ~LockHolder() { letGo(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Lets the lock go and waits until it is gone.
    void letGo() {
        if (release_ >= 0) {
            close(release_);
            release_ = -1;
        }
        if (child_ > 0) {
            int status = 0;
            waitpid(child_, &status, 0);
            child_ = -1;
        }
    }

    bool held() const { return held_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// The waits of one test: three periods of 100 milliseconds.
class ShortLockWaits {
public:
    ShortLockWaits()
        : period_(platform::DirectoryLock::periodMilliseconds()),
          periods_(platform::DirectoryLock::waitingPeriods()) {
        platform::DirectoryLock::setWaiting(100, 3);
    }
    ~ShortLockWaits() { platform::DirectoryLock::setWaiting(period_, periods_); }
    ShortLockWaits(const ShortLockWaits&) = delete;
    ShortLockWaits& operator=(const ShortLockWaits&) = delete;

private:
    int period_;
    int periods_;
};

// A hold of the folder's lock while a change of a file in it waits, under
// ShortLockWaits: whether the change is made, and after how many periods it
// was told that it still waits.
struct LockHold {
    const char* name;
    bool letGoAtFirstNotice;
    bool byAnotherUser;
    std::filesystem::perms folder;
    bool changed;
    int notices;

    // Another user's hold needs a test run by root; false (and said) when
    // it cannot be made.
    bool canBeMade() const {
        if (!byAnotherUser || geteuid() == 0)
            return true;
        std::cout << "[  SKIPPED ] " << name << ": needs root to hold the lock as another user\n";
        return false;
    }
    uid_t holder() const { return byAnotherUser ? 65534 : geteuid(); }
};

inline const LockHold lockHolds[] = {
    {"held throughout", false, false, std::filesystem::perms(0700), false, 2},
    {"let go after a period", true, false, std::filesystem::perms(0700), true, 1},
    {"another user's lock of a folder others may write", false, true, std::filesystem::perms(01777),
     true, 0},
};
