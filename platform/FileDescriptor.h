// Raw file descriptors: open, read, write, seek and close. The stream buffers
// of the foundation library read and write files through these calls, so
// that the rest of the code never calls the operating system directly.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// How a file is opened; the values combine with "|".
enum FileOpenFlags : int {
    fileRead = 1,     // reading allowed
    fileWrite = 2,    // writing allowed
    fileAppend = 4,   // every write goes to the end
    fileTruncate = 8, // an existing file is emptied
    fileCreate = 16,  // a missing file is created with the given protection
};

// The protection of files created without one given: read and write for
// everybody, narrowed by the process's file-creation mask.
constexpr int defaultFileProtection = 0666;

// Opens a file; returns its descriptor, or -1 with the system error set.
int openFile(const char* path, int flags, int protection = defaultFileProtection);

// Reads up to size bytes; returns the number read, 0 at the end of the file,
// or -1 with the system error set. Interrupted calls are repeated.
long readFile(int descriptor, void* buffer, std::size_t size);

// Writes all size bytes unless an error occurs; returns the number written
// or -1 with the system error set. Interrupted calls are repeated.
long writeFile(int descriptor, const void* buffer, std::size_t size);

// Where seekFile counts from.
enum SeekOrigin : int { seekFromStart, seekFromCurrent, seekFromEnd };

// Moves the file position; returns the new position or -1.
long seekFile(int descriptor, long offset, SeekOrigin origin);

// Closes a descriptor; 0 on success, -1 with the system error set.
int closeFile(int descriptor);

// A second descriptor of the same open file, or -1 with the system error
// set; -1 for -1, the error left as it was.
int duplicateDescriptor(int descriptor);

// The file a descriptor refers to, to tell later whether it still refers to
// that file: equal for the same file, never equal to that of a closed one.
struct DescriptorIdentity {
    bool open = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;

    bool operator==(const DescriptorIdentity& other) const {
        return open && other.open && device == other.device && inode == other.inode;
    }
};
DescriptorIdentity descriptorIdentity(int descriptor);

// A stdio stream over the descriptor, which the stream then owns; null with
// the system error set and the descriptor closed when none can be made,
// and null for -1, the error left as it was.
std::FILE* openStream(int descriptor, const char* mode);

// A descriptor for reading and writing of a new file in the directory that
// has no name there, so that it goes with its last descriptor however the
// program ends; -1 with the system error set when none can be made.
int openNamelessFile(const char* directory);

// Opens a configuration or installation file of at most `limit` bytes for
// reading, whatever kind of file the path names, as a descriptor that reads
// as a regular file does: a regular file itself, a pipe, a FIFO or a device
// read to its end first into memory. A FIFO without a writer reads as empty
// (/dev/null too); one whose writer stays open and silent holds the program
// until it writes or closes, as it holds cat: its end is the writer's. The
// descriptor, or -1 with the cause in errno: the system's error, EISDIR for
// a directory, EFBIG for more than `limit` bytes, EINVAL for a pipe or FIFO
// the process itself holds open for writing (/dev/stdout into a pipe),
// whose end could never come.
int openBoundedInput(const char* path, std::size_t limit);

// Reads the whole of such a file, as openBoundedInput takes it, into
// `bytes`: 0, or the cause as openBoundedInput gives it (EFBIG too for a
// file that grew past `limit` while it was read).
int readWholeFile(const std::string& path, std::string& bytes, std::size_t limit);

} // namespace platform
