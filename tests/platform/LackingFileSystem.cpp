// The calls of LackingFileSystem.h, each found in the C library by dlsym
// when it is not to fail.
#include "tests/platform/LackingFileSystem.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace lackingFileSystem {

// Puts a switch in front of five C library calls. Each call looks at the one shared set of flags
// and either sets errno and returns -1 or hands its arguments on unchanged. The real function is
// looked up when a call is first passed on and kept in a static of that call. The flags are a
// function's static as well, so they exist however early a call comes.
Lacks& lacks() {
    static Lacks now;
    return now;
}

} // namespace lackingFileSystem

namespace {

template <typename Call>
Call next(const char* name) {
    // RTLD_NEXT searches behind the executable, while an ordinary lookup would find the
    // definitions below and make them call themselves without end.
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fallocate(int descriptor, int mode, off_t offset, off_t length) {
    if (lackingFileSystem::lacks().fallocate) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto call = next<int (*)(int, int, off_t, off_t)>("fallocate");
    return call(descriptor, mode, offset, length);
}

int fallocate64(int descriptor, int mode, off64_t offset, off64_t length) {
    if (lackingFileSystem::lacks().fallocate) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto call = next<int (*)(int, int, off64_t, off64_t)>("fallocate64");
    return call(descriptor, mode, offset, length);
}

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags) noexcept {
    // With no flags the call is a plain rename, which such a file system does have, so it is
    // passed on.
    if (lackingFileSystem::lacks().noReplace && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    static const auto call = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return call(fromDirectory, from, toDirectory, to, flags);
}

int link(const char* from, const char* to) noexcept {
    if (lackingFileSystem::lacks().hardLinks) {
        errno = EPERM;
        return -1;
    }
    static const auto call = next<int (*)(const char*, const char*)>("link");
    return call(from, to);
}

int flock(int descriptor, int operation) noexcept {
    const lackingFileSystem::Lacks& lacks = lackingFileSystem::lacks();
    if (lacks.locks) {
        errno = ENOLCK;
        return -1;
    }
    // Unlocking needs no particular access and goes straight through.
    if (lacks.recordLocks && (operation & (LOCK_EX | LOCK_SH)) != 0) {
        const int access = fcntl(descriptor, F_GETFL) & O_ACCMODE;
        // LOCK_EX on an O_RDONLY descriptor fails and LOCK_SH on an O_WRONLY one fails, while
        // O_RDWR serves both. LOCK_NB does not affect the choice.
        if ((operation & LOCK_EX) != 0 ? access == O_RDONLY : access == O_WRONLY) {
            errno = EBADF;
            return -1;
        }
    }
    static const auto call = next<int (*)(int, int)>("flock");
    return call(descriptor, operation);
}

} // extern "C"
