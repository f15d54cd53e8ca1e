// A file system that lacks what some lack (ext2, ext3 without extents, many
// FUSE file systems): fallocate, renames that refuse to replace, hard
// links; and whole-file locks, which NFS makes POSIX record locks (a lock
// wants a descriptor open for its kind) or has none of. The calls are the test executable's own definitions, which stand
// before the C library's, and answer as such a file system does for as long
// as a `LackingFileSystem` lives; otherwise they pass the call on.
#pragma once

namespace lackingFileSystem {

struct Lacks {
    bool fallocate = false;  // EOPNOTSUPP
    bool noReplace = false;  // renameat2 answers EINVAL
    bool hardLinks = false;  // link answers EPERM
    bool recordLocks = false; // flock answers EBADF for an exclusive lock on a descriptor not open for
                              // writing, a shared one on a descriptor not open for reading
    bool locks = false;       // flock answers ENOLCK
};

Lacks& lacks();

class LackingFileSystem {
public:
    explicit LackingFileSystem(Lacks what) : before_(lacks()) { lacks() = what; }
    ~LackingFileSystem() { lacks() = before_; }
    LackingFileSystem(const LackingFileSystem&) = delete;
    LackingFileSystem& operator=(const LackingFileSystem&) = delete;

private:
    Lacks before_;
};

} // namespace lackingFileSystem
