// POSIX form of the raw file descriptor calls.
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openFile(const char* path, int flags, int protection) {
    int mode = 0;
    if ((flags & fileRead) && (flags & (fileWrite | fileAppend))) {
        mode = O_RDWR;
    } else if (flags & (fileWrite | fileAppend)) {
        mode = O_WRONLY;
    } else {
        mode = O_RDONLY;
    }
    if (flags & fileAppend) {
        mode |= O_APPEND;
    }
    if (flags & fileTruncate) {
        mode |= O_TRUNC;
    }
    if (flags & fileCreate) {
        mode |= O_CREAT;
    }
    mode |= O_CLOEXEC;
    int descriptor;
    do {
        descriptor = ::open(path, mode, protection);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

long readFile(int descriptor, void* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(descriptor, buffer, size);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long writeFile(int descriptor, const void* buffer, std::size_t size) {
    const char* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(descriptor, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

long seekFile(int descriptor, long offset, SeekOrigin origin) {
    int whence = origin == seekFromStart     ? SEEK_SET
                 : origin == seekFromCurrent ? SEEK_CUR
                                             : SEEK_END;
    return static_cast<long>(::lseek(descriptor, offset, whence));
}

int closeFile(int descriptor) {
    // A close interrupted by a signal has still released the descriptor on
    // Linux; repeating it could close a descriptor opened meanwhile.
    return ::close(descriptor) == 0 || errno == EINTR ? 0 : -1;
}

int duplicateDescriptor(int descriptor) {
    return descriptor < 0 ? -1 : ::dup(descriptor);
}

DescriptorIdentity descriptorIdentity(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return {};
    return {true, static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
}

std::FILE* openStream(int descriptor, const char* mode) {
    if (descriptor < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(descriptor, mode);
    if (stream == nullptr) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return stream;
}

int openNamelessFile(const char* directory) {
    return ::open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

namespace {

// What a pipe, a FIFO or a device holds, read to its end within `limit`
// bytes into a file of memory, which is answered rewound: a reader then
// meets what a regular file of those bytes would give it. The descriptor
// is not blocking, so that a FIFO without a writer reads as empty, and one
// whose writer has not written yet is waited for.
int readIntoMemory(int descriptor, std::size_t limit) {
    const int copy = memfd_create("zidirid-read", MFD_CLOEXEC);
    if (copy < 0) {
        return -1;
    }
    int cause = 0;
    std::size_t total = 0;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(descriptor, block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            struct pollfd wanted = {descriptor, POLLIN, 0};
            if (::poll(&wanted, 1, -1) < 0 && errno != EINTR) {
                cause = errno;
                break;
            }
            continue;
        }
        if (n < 0) {
            cause = errno;
            break;
        }
        if (n == 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
        if (total > limit) {
            cause = EFBIG;
            break;
        }
        if (writeFile(copy, block, static_cast<std::size_t>(n)) < 0) {
            cause = errno;
            break;
        }
    }
    if (cause == 0 && lseek(copy, 0, SEEK_SET) != 0) {
        cause = errno;
    }
    if (cause != 0) {
        ::close(copy);
        errno = cause;
        return -1;
    }
    return copy;
}

// Whether this process holds `pipe` (a FIFO or pipe) open for writing: its
// end could then never come while it is read, and what it holds is the
// process's own output.
bool writtenHere(const struct stat& pipe) {
    DIR* descriptors = opendir("/proc/self/fd");
    if (descriptors == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(descriptors)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        struct stat status;
        if (end == entry->d_name || *end != '\0' || number == dirfd(descriptors) ||
            fstat(static_cast<int>(number), &status) != 0) {
            continue;
        }
        const int flags = fcntl(static_cast<int>(number), F_GETFL);
        if (status.st_dev == pipe.st_dev && status.st_ino == pipe.st_ino && flags >= 0 &&
            (flags & O_ACCMODE) != O_RDONLY) {
            found = true;
            break;
        }
    }
    closedir(descriptors);
    return found;
}

} // namespace

int openBoundedInput(const char* path, std::size_t limit) {
    // Not blocking, so that opening a FIFO never waits for a writer; a
    // regular file reads the same once the flag is cleared.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status;
    int cause = 0;
    if (fstat(descriptor, &status) != 0) {
        cause = errno;
    } else if (S_ISDIR(status.st_mode)) {
        cause = EISDIR;
    } else if (S_ISFIFO(status.st_mode) && writtenHere(status)) {
        cause = EINVAL;
    } else if (!S_ISREG(status.st_mode)) {
        const int copy = readIntoMemory(descriptor, limit);
        cause = copy < 0 ? errno : 0;
        ::close(descriptor);
        errno = cause;
        return copy;
    } else if (static_cast<unsigned long long>(status.st_size) > limit) {
        cause = EFBIG;
    } else if (fcntl(descriptor, F_SETFL, 0) != 0) {
        cause = errno;
    }
    if (cause != 0) {
        ::close(descriptor);
        errno = cause;
        return -1;
    }
    return descriptor;
}

int readWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
    bytes.clear();
    const int descriptor = openBoundedInput(path.c_str(), limit);
    if (descriptor < 0) {
        return errno;
    }
    // A file that grows meanwhile is still read no further than the limit.
    int cause = 0;
    char block[65536];
    for (;;) {
        const long n = readFile(descriptor, block, sizeof block);
        if (n < 0) {
            cause = errno;
            break;
        }
        if (n == 0) {
            break;
        }
        bytes.append(block, static_cast<std::size_t>(n));
        if (bytes.size() > limit) {
            cause = EFBIG;
            break;
        }
    }
    ::close(descriptor);
    if (cause != 0) {
        bytes.clear();
    }
    return cause;
}

} // namespace platform
