// Links followed by hand, a write-permission check of the running user, a
// short temporary name beside the target (reached through the directory's
// descriptor, so that no name grows past the system's limits), O_EXCL
// creation, fsync and rename; a copy into the file itself where the rename
// would not keep it.
#include "platform/FileReplacement.h"

#include "platform/FileDescriptor.h"
#include "platform/FileOperations.h"
#include "platform/TemporaryDirectory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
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

// The signals whose default ends the process and that may be caught, but
// SIGXFSZ: a write they interrupt takes its pending files with it. The
// real-time signals end it too (from SIGRTMIN on: the C library keeps the
// ones below for itself).
constexpr int endingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// The ending signals this process catches; none before the first write.
sigset_t caughtSignals;

// The process whose writes the pending files are. A child forked to run
// another program has the handlers until its exec; a signal it gets then
// must not take its parent's files.
pid_t writingProcess = 0;

// The list of pending files changes with the ending signals held, so that
// their handler never meets it half changed.
class SignalsHeld {
public:
    SignalsHeld() { sigprocmask(SIG_BLOCK, &caughtSignals, &previous_); }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Ends the process as the signal's default would, core dump included, once
// the pending files are gone.
extern "C" void removeAndEnd(int signal) {
    if (getpid() == writingProcess)
        removePendingFiles();
    ::signal(signal, SIG_DFL);
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, signal);
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    raise(signal);
}

// Nothing: the write past the limit fails with EFBIG. A caught signal, not
// an ignored one, so that every program started later gets the default.
extern "C" void failTheWrite(int) {}

// Catches `signal` with `handler` where its disposition is the default: a
// signal the program was started to ignore stays ignored, and so it is for
// the programs it starts, as their default is for them.
bool catchWhereDefault(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
        return false;
    action.sa_handler = handler;
    // The clean-up runs once, whatever other ending signal follows.
    action.sa_mask = caughtSignals;
    action.sa_flags = flags;
    return sigaction(signal, &action, nullptr) == 0;
}

// An interrupted run removes its pending files, then ends as the signal
// says. A file size limit makes the write fail (EFBIG) instead of ending
// the program.
void handleSignals() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    writingProcess = getpid();
    std::vector<int> ending(std::begin(endingSignals), std::end(endingSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        ending.push_back(signal);
    sigset_t all;
    sigemptyset(&all);
    for (int signal : ending)
        sigaddset(&all, signal);
    caughtSignals = all;
    for (int signal : ending)
        if (!catchWhereDefault(signal, removeAndEnd, 0))
            sigdelset(&caughtSignals, signal);
    catchWhereDefault(SIGXFSZ, failTheWrite, SA_RESTART);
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

// The links under /proc stand for open files (a descriptor's pipe, socket
// or deleted file) whose text is no path; only the kernel can follow them.
bool isDescriptorLink(const struct stat& link) {
    static const dev_t proc = [] {
        struct stat status;
        return lstat("/proc/self", &status) == 0 ? status.st_dev : static_cast<dev_t>(-1);
    }();
    return link.st_dev == proc;
}

enum class Found { nothing, file, descriptor };

// What `path` leads to through its symbolic links: the last name and its
// status; nothing when that names nothing yet; a descriptor's link, to be
// opened as it is, with the status of what it stands for.
int followLinks(const std::string& path, std::string& file, struct stat& status, Found& found) {
    file = path;
    for (int links = 0;; ++links) {
        if (lstat(file.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return -1;
            }
            found = Found::nothing;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            found = Found::file;
            return 0;
        }
        if (isDescriptorLink(status)) {
            found = Found::descriptor;
            return stat(file.c_str(), &status);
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

// A new file in `directory`, under a name of a fixed short length.
int createIn(int directory, const std::string& shown, unsigned mode, PendingFile& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < maximumNameTries; ++attempt) {
        char name[48];
        std::snprintf(name, sizeof name, ".zidirid-%ld-%u.tmp", static_cast<long>(getpid()), ++counter);
        SignalsHeld held;
        const int descriptor = openat(directory, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            if (directory == AT_FDCWD || !shown.empty()) {
                temporary.take(shown.empty() ? std::string(name) : shown == "/" ? shown + name : shown + "/" + name);
            } else {
                temporary.take(name, directory);
            }
            return descriptor;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) {
        closeFile(descriptor);
    }
    descriptor = -1;
}

// The extended attributes of `from` (an ACL among them) on the open file.
int copyExtendedAttributes(const std::string& from, int to) {
    ssize_t length = listxattr(from.c_str(), nullptr, 0);
    if (length < 0) {
        return errno == ENOTSUP ? 0 : -1;
    }
    std::vector<char> names(static_cast<std::size_t>(length) + 1);
    length = listxattr(from.c_str(), names.data(), names.size());
    if (length < 0) {
        return -1;
    }
    std::vector<char> value;
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
        const char* name = names.data() + at;
        const ssize_t size = getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) {
            return -1;
        }
        value.resize(static_cast<std::size_t>(size) + 1);
        const ssize_t got = getxattr(from.c_str(), name, value.data(), value.size());
        if (got < 0 || fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return -1;
        }
    }
    return 0;
}

} // namespace

void PendingFile::take(const std::string& name, int directory) {
    remove();
    SignalsHeld held;
    name_ = name;
    directory_ = directory;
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
    SignalsHeld held;
    if (!name_.empty()) {
        unlinkFromList();
        name_.clear();
    }
}

void PendingFile::remove() {
    SignalsHeld held;
    if (!name_.empty()) {
        unlinkat(directory_, name_.c_str(), 0);
        forget();
    }
}

void removePendingFiles() {
    while (pendingFiles != nullptr) {
        pendingFiles->remove();
    }
}

int createBeside(const std::string& path, unsigned mode, PendingFile& temporary) {
    handleSignals();
    const std::string::size_type slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    int at = AT_FDCWD;
    if (slash != std::string::npos) {
        at = ::open(slash == 0 ? "/" : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (at < 0) {
            return -1;
        }
    }
    const int descriptor = createIn(at, slash == 0 ? std::string("/") : directory, mode, temporary);
    if (at != AT_FDCWD) {
        const int cause = errno;
        ::close(at);
        errno = cause;
    }
    return descriptor;
}

int BesideFile::open(const std::string& path, unsigned mode) {
    discard();
    handleSignals();
    struct stat status;
    Found found = Found::nothing;
    std::string file;
    if (followLinks(path, file, status, found) != 0) {
        return -1;
    }
    target_ = file;
    if (found != Found::nothing && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (found == Found::descriptor || (found == Found::file && !S_ISREG(status.st_mode))) {
        // Nothing could stand in a device's, a pipe's or a descriptor's
        // place; a stream's reader gets the bytes as they are written.
        const int descriptor = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) {
            return -1;
        }
        if (!S_ISREG(status.st_mode)) {
            descriptor_ = descriptor;
            return 0;
        }
        place_ = descriptor;
        return bufferElsewhere();
    }
    replacing_ = found == Found::file;
    if (replacing_) {
        // The check of an open for writing, made before anything is: as
        // the user the program runs as, so that root may write a file
        // without write permission bits, and a read-only mount refuses.
        if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
            return -1;
        }
        oldMode_ = status.st_mode & 07777;
        mode_ = mode;
        oldOwner_ = status.st_uid;
        oldGroup_ = status.st_gid;
    }
    const std::string::size_type slash = file.find_last_of('/');
    base_ = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    directory_ = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory_ < 0) {
        return -1;
    }
    // A file that replaces another is private until it has the old one's
    // attributes.
    descriptor_ = createIn(directory_, std::string(), replacing_ ? 0600 : mode, temporary_);
    if (descriptor_ >= 0) {
        return 0;
    }
    // A file that may be written where no file may be made beside it.
    // A directory out of inodes is one too.
    if (replacing_ && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC || errno == EDQUOT)) {
        place_ = openat(directory_, base_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (place_ < 0) {
            return -1;
        }
        return bufferElsewhere();
    }
    const int cause = errno;
    discard();
    errno = cause;
    return -1;
}

int BesideFile::bufferElsewhere() {
    const std::string directory = systemTemporaryDirectory();
    bufferDirectory_ = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (bufferDirectory_ >= 0) {
        descriptor_ = createIn(bufferDirectory_, std::string(), 0600, temporary_);
    }
    if (descriptor_ < 0) {
        const int cause = errno;
        discard();
        errno = cause;
        return -1;
    }
    return 0;
}

int BesideFile::keepAttributes(int descriptor) const {
    struct stat now;
    if (fstat(descriptor, &now) != 0) {
        return -1;
    }
    // Another program removed or renamed the old file meanwhile: the new
    // one takes its place as a new file would.
    struct stat old;
    if (lstat(target_.c_str(), &old) != 0) {
        return errno == ENOENT ? becomeNew(descriptor) : -1;
    }
    if ((now.st_uid != oldOwner_ || now.st_gid != oldGroup_) && fchown(descriptor, oldOwner_, oldGroup_) != 0) {
        return -1;
    }
    if (fchmod(descriptor, oldMode_) != 0) {
        return -1;
    }
    // Last, as an access ACL sets the group bits of the mode.
    if (copyExtendedAttributes(target_, descriptor) != 0) {
        return errno == ENOENT ? becomeNew(descriptor) : -1;
    }
    return 0;
}

int BesideFile::becomeNew(int descriptor) const {
    return fchmod(descriptor, static_cast<mode_t>(newFileMode(mode_))) == 0 ? 0 : -1;
}

namespace {

// Copies `from` (from its start) into `to` at `at`, up to `end`.
int copyRange(int from, int to, off_t at, off_t end) {
    char block[65536];
    while (at < end) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(end - at, sizeof block));
        const ssize_t n = pread(from, block, wanted, at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            errno = EIO;
            return -1;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t written = pwrite(to, block + done, static_cast<std::size_t>(n - done), at + done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0) {
                return -1;
            }
            done += written;
        }
        at += n;
    }
    return 0;
}

} // namespace

int BesideFile::copyIntoPlace() {
    const off_t size = lseek(descriptor_, 0, SEEK_END);
    struct stat old;
    if (size < 0 || fstat(place_, &old) != 0) {
        return -1;
    }
    // The room is taken before a byte of the old file changes, so that a
    // full disk or a file size limit refuses the write with the old file
    // whole. Where the file system cannot reserve it, the part beyond the
    // old end is written first, which takes the room and changes no old
    // byte; a failure cuts the file back to its old length.
    off_t end = size;
    if (S_ISREG(old.st_mode) && size > old.st_size && fallocate(place_, 0, 0, size) != 0) {
        if (errno != EOPNOTSUPP) {
            return -1;
        }
        if (copyRange(descriptor_, place_, old.st_size, size) != 0 || fdatasync(place_) != 0) {
            const int cause = errno;
            // The old bytes are whole whether or not this succeeds.
            [[maybe_unused]] const int cut = ftruncate(place_, old.st_size);
            errno = cause;
            return -1;
        }
        end = old.st_size;
    }
    if (copyRange(descriptor_, place_, 0, end) != 0) {
        return -1;
    }
    return ftruncate(place_, size);
}

int BesideFile::commit() {
    if (descriptor_ < 0) {
        errno = EBADF;
        return -1;
    }
    if (temporary_.empty()) {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0 ? 0 : -1;
    }
    int cause = 0;
    if (place_ < 0) {
        // The rename is taken where it keeps all that the old file was:
        // its owner, group, mode, ACL and attributes, and where it may
        // stand in its place (not a mount point, nor another user's file in
        // a sticky directory); else the file itself is written.
        const bool kept = !replacing_ || keepAttributes(descriptor_) == 0;
        if (kept && fsync(descriptor_) != 0) {
            cause = errno;
        }
        if (kept && cause == 0) {
            if (renameat(directory_, temporary_.name().c_str(), directory_, base_.c_str()) == 0) {
                temporary_.forget();
                const int closed = ::close(descriptor_);
                descriptor_ = -1;
                discard();
                return closed == 0 ? 0 : -1;
            }
            if (!replacing_ || (errno != EBUSY && errno != EPERM && errno != EACCES && errno != EXDEV)) {
                cause = errno;
            }
        }
        if (cause == 0) {
            place_ = openat(directory_, base_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (place_ < 0) {
                cause = errno;
            }
        }
    }
    if (cause == 0 && copyIntoPlace() != 0) {
        cause = errno;
    }
    if (cause == 0 && ::close(place_) != 0) {
        cause = errno;
    }
    place_ = -1;
    discard();
    if (cause != 0) {
        errno = cause;
        return -1;
    }
    return 0;
}

int BesideFile::commit(const std::string& bytes) {
    if (descriptor_ >= 0 && writeFile(descriptor_, bytes.data(), bytes.size()) < 0) {
        const int cause = errno;
        discard();
        errno = cause;
        return -1;
    }
    return commit();
}

void BesideFile::discard() {
    closeIfOpen(descriptor_);
    temporary_.remove();
    closeIfOpen(place_);
    closeIfOpen(directory_);
    closeIfOpen(bufferDirectory_);
    replacing_ = false;
}

int replaceFileContents(const std::string& path, const std::string& bytes, unsigned mode) {
    BesideFile file;
    if (file.open(path, mode) != 0) {
        return -1;
    }
    return file.commit(bytes);
}

} // namespace platform
