// The descriptor stream buffer: one read area and one write area, so a file
// opened for reading and writing keeps both directions apart; a seek drops
// whatever was read ahead and writes out whatever was buffered.
#include "foundation/FileBuffer.h"

// Three equal read pointers mean an empty read area, so the first read goes to underflow; the
// write area takes 4096 characters before overflow is called.
FileBuffer::FileBuffer() {
    setg(readArea, readArea, readArea);
    setp(writeArea, writeArea + bufferSize);
}

FileBuffer::~FileBuffer() {
    // The result of close is dropped here, so a caller that must know whether the last bytes were
    // written calls close itself first.
    close();
}

FileBuffer* FileBuffer::open(const char* path, std::ios_base::openmode mode, int protection) {
    if (isOpen()) {
        return nullptr;
    }
    int flags = 0;
    if (mode & std::ios_base::in) {
        flags |= platform::fileRead;
    }
    // Append is tested first, so trunc has no effect beside it. For the rest, out alone empties
    // the file, in with out keeps its contents, and in with out and trunc empties it.
    if (mode & std::ios_base::app) {
        flags |= platform::fileAppend | platform::fileCreate;
    } else if (mode & std::ios_base::out) {
        flags |= platform::fileWrite | platform::fileCreate;
        // Writing without reading or appending starts the file afresh, as the
        // standard file buffer does.
        if ((mode & std::ios_base::trunc) || !(mode & std::ios_base::in)) {
            flags |= platform::fileTruncate;
        }
    }
    int opened = platform::openFile(path, flags, protection);
    if (opened < 0) {
        return nullptr;
    }
    descriptor = opened;
    failed = false;
    setg(readArea, readArea, readArea);
    setp(writeArea, writeArea + bufferSize);
    return this;
}

// When this returns null the descriptor has not been taken over and stays the caller's to close.
FileBuffer* FileBuffer::attach(int opened) {
    if (isOpen() || opened < 0) {
        return nullptr;
    }
    descriptor = opened;
    failed = false;
    setg(readArea, readArea, readArea);
    setp(writeArea, writeArea + bufferSize);
    return this;
}

FileBuffer* FileBuffer::close() {
    if (!isOpen()) {
        return nullptr;
    }
    // The flush needs the descriptor still open, and the descriptor is closed even when the flush
    // fails. Setting it to -1 afterwards keeps a second close, or the destructor, from closing it
    // again.
    bool written = flushOutput();
    bool closed = platform::closeFile(descriptor) == 0;
    descriptor = -1;
    setg(readArea, readArea, readArea);
    setp(writeArea, writeArea + bufferSize);
    return written && closed ? this : nullptr;
}

bool FileBuffer::flushOutput() {
    std::ptrdiff_t pending = pptr() - pbase();
    if (pending > 0) {
        long n = platform::writeFile(descriptor, pbase(), static_cast<std::size_t>(pending));
        // The area is emptied even after a failed or short write, so those bytes are not tried
        // again; the failure is kept in the flag.
        setp(writeArea, writeArea + bufferSize);
        if (n != pending) {
            failed = true;
            return false;
        }
    }
    return true;
}

FileBuffer::int_type FileBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Buffered output goes out before the read, since both directions share the descriptor's one
    // position.
    if (!isOpen() || !flushOutput()) {
        return traits_type::eof();
    }
    long n = platform::readFile(descriptor, readArea, bufferSize);
    if (n <= 0) {
        // A count of 0 is a plain end of file and leaves the flag alone; an earlier failure stays
        // set until the next open or attach.
        failed = failed || n < 0;
        setg(readArea, readArea, readArea);
        return traits_type::eof();
    }
    setg(readArea, readArea, readArea + n);
    return traits_type::to_int_type(*gptr());
}

FileBuffer::int_type FileBuffer::overflow(int_type c) {
    if (!isOpen() || !flushOutput()) {
        return traits_type::eof();
    }
    // Called with end of file, overflow only flushes, and not_eof turns the answer into one that
    // means success.
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FileBuffer::sync() {
    if (!isOpen()) {
        return 0;
    }
    return flushOutput() ? 0 : -1;
}

FileBuffer::pos_type FileBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                         std::ios_base::openmode) {
    // Buffered bytes belong at the old position, so they are written before the descriptor moves.
    if (!isOpen() || !flushOutput()) {
        return pos_type(off_type(-1));
    }
    platform::SeekOrigin origin = platform::seekFromStart;
    if (direction == std::ios_base::cur) {
        // The descriptor stands after what was read ahead.
        offset -= egptr() - gptr();
        // For example, with 4096 bytes read ahead and 100 of them taken, an offset of 0 becomes
        // -3996, which gives position 100.
        origin = platform::seekFromCurrent;
    } else if (direction == std::ios_base::end) {
        origin = platform::seekFromEnd;
    }
    long position = platform::seekFile(descriptor, static_cast<long>(offset), origin);
    setg(readArea, readArea, readArea);
    if (position < 0) {
        return pos_type(off_type(-1));
    }
    return pos_type(off_type(position));
}

FileBuffer::pos_type FileBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}
