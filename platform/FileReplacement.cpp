// Links followed by hand, a write-permission check of the running user, a
// temporary name beside the target with O_EXCL creation, fsync and rename.
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

// Names taken by other writers are skipped; this many tries find a free one
// unless something is wrong with the directory itself.
constexpr int maximumNameTries = 100;

// The kernel follows at most this many links for one path; a longer chain
// is a loop to it as well.
constexpr int maximumLinks = 40;

PendingFile* pendingFiles = nullptr;

// Exit runs the destructors of static objects; the files of writers that
// never ended go with this one.
struct RemovedAtExit {
    ~RemovedAtExit() { removePendingFiles(); }
} removedAtExit;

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

int readLink(const std::string& path, std::string& text) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return -1;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The file `path` leads to through its symbolic links, and its status;
// `exists` is false when the last of them names nothing yet.
int followLinks(const std::string& path, std::string& file, struct stat& status, bool& exists) {
    file = path;
    for (int links = 0;; ++links) {
        if (lstat(file.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return -1;
            }
            exists = false;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            return 0;
        }
        if (links == maximumLinks) {
            errno = ELOOP;
            return -1;
        }
        std::string target;
        if (readLink(file, target) != 0) {
            return -1;
        }
        // A relative link is read from the directory that holds it.
        const std::string::size_type slash = file.find_last_of('/');
        if (target[0] == '/' || slash == std::string::npos) {
            file = target;
        } else {
            file = file.substr(0, slash + 1) + target;
        }
    }
}

} // namespace

void PendingFile::take(const std::string& name) {
    remove();
    name_ = name;
    next_ = pendingFiles;
    if (next_ != nullptr) {
        next_->previous_ = this;
    }
    pendingFiles = this;
}

void PendingFile::unlinkFromList() {
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else if (pendingFiles == this) {
        pendingFiles = next_;
    }
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
    previous_ = next_ = nullptr;
}

void PendingFile::forget() {
    if (!name_.empty()) {
        unlinkFromList();
        name_.clear();
    }
}

void PendingFile::remove() {
    if (!name_.empty()) {
        unlink(name_.c_str());
        forget();
    }
}

void removePendingFiles() {
    while (pendingFiles != nullptr) {
        pendingFiles->remove();
    }
}

int createBeside(const std::string& path, unsigned mode, PendingFile& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < maximumNameTries; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld_%u.tmp", static_cast<long>(getpid()), ++counter);
        const std::string name = path + suffix;
        int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            temporary.take(name);
            return descriptor;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

int BesideFile::open(const std::string& path, unsigned mode) {
    discard();
    struct stat status;
    bool exists = false;
    if (followLinks(path, target_, status, exists) != 0) {
        return -1;
    }
    replacing_ = exists;
    if (exists) {
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        if (!S_ISREG(status.st_mode)) {
            // Nothing could stand in a device's or a FIFO's place; its
            // reader gets the bytes as they are written.
            descriptor_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            return descriptor_ < 0 ? -1 : 0;
        }
        // The check of an open for writing, made before anything is: as
        // the user the program runs as, so that root may write a file
        // without write permission bits, and a read-only mount refuses.
        if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            return -1;
        }
        oldMode_ = status.st_mode & 07777;
        oldOwner_ = status.st_uid;
        oldGroup_ = status.st_gid;
    }
    // A file that replaces another is private until it has the old one's
    // attributes.
    descriptor_ = createBeside(target_, exists ? 0600 : mode, temporary_);
    return descriptor_ < 0 ? -1 : 0;
}

int BesideFile::keepAttributes(int descriptor) const {
    if (fchown(descriptor, oldOwner_, oldGroup_) != 0) {
        (void)!fchown(descriptor, static_cast<uid_t>(-1), oldGroup_);
    }
    // A set-user or set-group bit only with the owner or group it was for,
    // as a write into the old file would have cleared it.
    mode_t mode = oldMode_;
    struct stat now;
    if (fstat(descriptor, &now) != 0) {
        return -1;
    }
    if (now.st_uid != oldOwner_) {
        mode &= ~S_ISUID;
    }
    if (now.st_gid != oldGroup_) {
        mode &= ~S_ISGID;
    }
    return fchmod(descriptor, mode);
}

int BesideFile::commit() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (descriptor < 0) {
        errno = EBADF;
        return -1;
    }
    if (temporary_.empty()) {
        return ::close(descriptor) == 0 ? 0 : -1;
    }
    int cause = 0;
    if (replacing_ && keepAttributes(descriptor) != 0) {
        cause = errno;
    }
    if (cause == 0 && fsync(descriptor) != 0) {
        cause = errno;
    }
    if (::close(descriptor) != 0 && cause == 0) {
        cause = errno;
    }
    if (cause == 0 && rename(temporary_.name().c_str(), target_.c_str()) == 0) {
        temporary_.forget();
        return 0;
    }
    if (cause == 0) {
        cause = errno;
    }
    temporary_.remove();
    errno = cause;
    return -1;
}

int BesideFile::commit(const std::string& bytes) {
    if (descriptor_ >= 0 && !writeAll(descriptor_, bytes)) {
        const int cause = errno;
        discard();
        errno = cause;
        return -1;
    }
    return commit();
}

void BesideFile::discard() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    descriptor_ = -1;
    temporary_.remove();
}

int replaceFileContents(const std::string& path, const std::string& bytes, unsigned mode) {
    BesideFile file;
    if (file.open(path, mode) != 0) {
        return -1;
    }
    return file.commit(bytes);
}

} // namespace platform
