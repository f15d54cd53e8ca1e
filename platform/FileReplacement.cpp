// A temporary name beside the target, O_EXCL creation, fsync and rename.
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// Names taken by other writers are skipped; this many tries find a free one
// unless something is wrong with the directory itself.
constexpr int maximumNameTries = 100;

bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

int createBeside(const std::string& path, unsigned mode, std::string& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < maximumNameTries; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld_%u.tmp", static_cast<long>(getpid()), ++counter);
        temporary = path + suffix;
        int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

int replaceFileContents(const std::string& path, const std::string& bytes, unsigned mode) {
    std::string temporary;
    int descriptor = createBeside(path, mode, temporary);
    if (descriptor < 0) {
        return -1;
    }
    return writeBeside(descriptor, temporary, path, bytes);
}

int writeBeside(int descriptor, const std::string& temporary, const std::string& path, const std::string& bytes) {
    if (!writeAll(descriptor, bytes)) {
        int cause = errno;
        close(descriptor);
        unlink(temporary.c_str());
        errno = cause;
        return -1;
    }
    return commitBeside(descriptor, temporary, path);
}

int commitBeside(int descriptor, const std::string& temporary, const std::string& path) {
    bool good = fsync(descriptor) == 0;
    int cause = errno;
    if (close(descriptor) != 0 && good) {
        good = false;
        cause = errno;
    }
    if (good && rename(temporary.c_str(), path.c_str()) == 0) {
        return 0;
    }
    if (good) {
        cause = errno;
    }
    unlink(temporary.c_str());
    errno = cause;
    return -1;
}

} // namespace platform
