// Replacing a file's contents in one step: readers see the old file or the
// new one, never a part, and a failure leaves the old file as it was. The
// registry store and the shell-link writer keep their files this way.
#pragma once

#include <unistd.h>

#include <string>

namespace platform {

// Writes bytes into a new file beside path (created exclusively with
// permission bits mode, narrowed by the process's file-creation mask),
// flushes it to the disk and renames it over path. Returns 0, or -1 with the
// cause in errno; the temporary file is gone again either way.
int replaceFileContents(const std::string& path, const std::string& bytes, unsigned mode);

// The same in two steps, for a writer that streams: a new file beside path,
// created exclusively, whose name goes into `temporary`; a descriptor, or -1
// with the cause in errno.
int createBeside(const std::string& path, unsigned mode, std::string& temporary);
// Writes bytes into the descriptor of a file made by createBeside and
// commits it as commitBeside does: 0, or -1 with the cause in errno and the
// temporary file removed. The descriptor is closed either way.
int writeBeside(int descriptor, const std::string& temporary, const std::string& path, const std::string& bytes);
// Flushes the written descriptor to the disk, closes it and renames
// `temporary` over path: 0, or -1 with the cause in errno and the temporary
// file removed. The descriptor is closed either way.
int commitBeside(int descriptor, const std::string& temporary, const std::string& path);

// A file made by createBeside, removed again unless it was committed.
class BesideFile {
public:
    BesideFile(const std::string& path, unsigned mode)
        : target_(path), descriptor_(createBeside(path, mode, temporary_)) {}
    ~BesideFile() { discard(); }
    BesideFile(const BesideFile&) = delete;
    BesideFile& operator=(const BesideFile&) = delete;

    // -1 when the file could not be made (the cause in errno) or is gone.
    int descriptor() const { return descriptor_; }
    // As commitBeside; the file is this object's no longer.
    int commit() { return commitBeside(release(), temporary_, target_); }
    // As writeBeside; the file is this object's no longer.
    int commit(const std::string& bytes) { return writeBeside(release(), temporary_, target_, bytes); }
    void discard() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            ::unlink(temporary_.c_str());
        }
        descriptor_ = -1;
    }

private:
    int release() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor;
    }

    std::string target_;
    std::string temporary_;
    int descriptor_;
};

} // namespace platform
