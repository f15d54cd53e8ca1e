// Writing an output over whatever stands at its path, as an open for writing
// would treat it, but so that readers see the old file or the new one, never
// a part, and a failure leaves the old file as it was:
// - the path is followed through its symbolic links (a chain of them, or one
//   that names a file not yet there); the links stay links. A descriptor's
//   link under /proc (/dev/stdout, /dev/fd/N) is opened as it is, whether
//   it stands for a pipe, a socket or a deleted file;
// - a regular file the running user may not write is refused (EACCES, or
//   EROFS) before anything is written. One that may be written gets the
//   whole output in a new file beside it, which is renamed over it when
//   that keeps all the old file was: its owner, group, permission bits,
//   ACL and extended attributes. A file with several hard links is so
//   replaced under the one name written to: its other names keep the old
//   contents;
// - where the rename cannot keep the file (no file may be made in its
//   directory, it belongs to another user, it is a mount point, it is
//   reached through a descriptor's link), the complete output, kept in a
//   temporary file, is copied into the file itself: room for it is taken
//   first (reserved, or where the file system cannot reserve it, by
//   writing what lies beyond the old end first), so that a full disk or a
//   file size limit still refuses with the old file whole, but a failure of
//   the copy itself leaves a part;
// - a new file is made the same way, with the permission bits asked for
//   narrowed by the process's file-creation mask;
// - a device, FIFO, pipe or socket is opened for writing and written in
//   place, with no file beside it;
// - a directory is refused (EISDIR), a link loop with ELOOP.
// Every writer of the program's outputs (prints, generated scripts, the
// registry store, shell links, the user's configuration file, copies, texts
// written whole, downloads) goes through here.
//
// The temporary files are PendingFiles: removed by their owner, and
// otherwise at the fatal stop, at exit and on every signal whose default
// ends the program (SIGINT, SIGQUIT, SIGTERM, SIGUSR1, ...), after which the
// program ends by that signal. Once an output has been opened, a file size
// limit fails a write with EFBIG instead of ending the program; the
// programs started later still end by it. A child forked to start one
// leaves the files to its parent. The program is single-threaded; so are
// these.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>

namespace platform {

// The name of a temporary file that nobody should find once the program has
// ended: removed with the object unless forgotten, and by
// removePendingFiles.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile() { remove(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The file made under `name` (in the directory open as `directory`) is
    // this object's now (an earlier one is removed first).
    void take(const std::string& name, int directory = AT_FDCWD);
    // The file is no longer this object's (it was renamed, or given away).
    void forget();
    // Removes the file and forgets it.
    void remove();

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }

private:
    void unlinkFromList();

    std::string name_;
    int directory_ = AT_FDCWD;
    PendingFile* previous_ = nullptr;
    PendingFile* next_ = nullptr;
    friend void removePendingFiles();
};

// Removes every pending file and forgets it: the last clean-up of the fatal
// stop (and of exit, which calls it by itself).
void removePendingFiles();

// An output opened over what stands at a path, as the header above says.
class BesideFile {
public:
    BesideFile() = default;
    BesideFile(const std::string& path, unsigned mode) { open(path, mode); }
    ~BesideFile() { discard(); }
    BesideFile(const BesideFile&) = delete;
    BesideFile& operator=(const BesideFile&) = delete;

    // Opens the output for `path`; `mode` holds the permission bits of a
    // new file. 0, or -1 with the cause in errno and nothing made.
    int open(const std::string& path, unsigned mode);
    // -1 when the output could not be opened (the cause in errno) or is
    // committed or discarded.
    int descriptor() const { return descriptor_; }
    // Whether the bytes go straight into the target (a device, FIFO or
    // socket).
    bool inPlace() const { return descriptor_ >= 0 && temporary_.empty(); }

    // Flushes the written file to the disk and puts it in the target's
    // place; in place, closes the target. 0, or -1 with the cause in errno
    // and the file beside removed. The output is this object's no longer.
    int commit();
    // Writes the bytes, then commits as above.
    int commit(const std::string& bytes);
    // Closes the output and removes the file beside, if any.
    void discard();

private:
    // The old file's owner, group, permission bits and extended attributes
    // on the new one.
    int keepAttributes(int descriptor) const;
    // The permission bits of a new file, where the old one went meanwhile.
    int becomeNew(int descriptor) const;
    // The output kept in the temporary directory, for a copy into place_.
    int bufferElsewhere();
    int copyIntoPlace();

    int descriptor_ = -1;
    std::string target_;    // the file the links lead to
    std::string base_;      // its name in directory_
    int directory_ = -1;    // where the file beside is made
    int bufferDirectory_ = -1;
    int place_ = -1;        // the target itself, when written in place
    PendingFile temporary_;
    bool replacing_ = false;
    mode_t oldMode_ = 0;
    unsigned mode_ = 0;     // the bits asked for a new file
    uid_t oldOwner_ = 0;
    gid_t oldGroup_ = 0;
};

// Writes bytes over path in one step, as BesideFile does. Returns 0, or -1
// with the cause in errno.
int replaceFileContents(const std::string& path, const std::string& bytes, unsigned mode);

// A new file in the directory of `path` (under a short name of its own),
// created exclusively for reading and writing with permission bits `mode`
// (narrowed by the file-creation mask), whose name goes into `temporary`;
// a descriptor, or -1 with the cause in errno. For a writer that moves the
// file elsewhere itself, or keeps it for a while.
int createBeside(const std::string& path, unsigned mode, PendingFile& temporary);

} // namespace platform
