// MemRecStream: a broker stream whose record-marked bytes live in a growable
// memory buffer.
//
// It holds the argument bytes of a call, the result bytes of a reply and the
// state image of a packed object. The XDR record engine underneath hands whole
// fragments (1024-byte buffers, so at most 1020 data bytes behind each 4-byte
// header) to writeFragment and takes them back from readFragment, so the bytes
// in the buffer, and thus the argument and result bytes on the wire, are
// themselves record-marked. The buffer grows by exactly what a write needs and
// is freed by reset(2) after each use.
//
// Decoding reads the bytes where they lie: the buffer lends them to the
// record engine, and a stream may read bytes that belong to someone else
// (readInPlace, viewOpaque) until it is reset.
#pragma once

#include "orb/ORB_streamBase.h"
#include "orb/XdrRecordEngine.h"

class MemRecStream : public ORB_iostream, private XdrRecordEngine::Transport {
public:
    static constexpr uint32_t bufferSize = 1024;

    // direction 0 writes, 1 reads; there is no buffer yet.
    explicit MemRecStream(int direction);
    ~MemRecStream() override;

    // The input test: no error flag and decoding.
    using ORB_istream::good;

    // Clears the error flags; mode 0 switches to encoding, mode 1 to decoding,
    // mode 2 frees the buffer and keeps the direction. Read and write position
    // go back to the start of the buffer in every mode.
    void reset(int mode);

    // Ends the record being written; its last fragment goes to the buffer.
    void endRecord();

    // Writes the unread bytes into out as one XDR opaque: 0, or -1 when out was
    // not good or failed.
    int writeAsOpaque(ORB_ostream& out) const;

    // Reads one XDR opaque from in and appends its bytes at the write position:
    // 0, or -1 (with this stream's fail flag) on any failure. The length is
    // checked against the bytes left in in's record before the buffer grows.
    int appendOpaque(ORB_istream& in);

    // As appendOpaque, but when the opaque lies whole in in's current
    // window, and this stream holds nothing, its bytes are read where they
    // are instead of copied: they must stay there, so until this stream is
    // reset nothing may read on from in or change in's bytes.
    int viewOpaque(ORB_istream& in);

    // Reads the n bytes given where they are, in place of the buffer (which
    // is freed): they must stay unchanged until the stream is reset. A
    // later write copies them into a buffer of the stream's own first.
    void readInPlace(const void* bytes, uint32_t n);

    // Moves to the start of the next record: 0, or -1 with the fail flag.
    int beginRecord();

    // The transport of the record engine: raw bytes out of and into the buffer.
    int readFragment(void* buffer, int n) override;
    int writeFragment(const void* bytes, int n) override;
    bool lendsBytes() const override { return true; }
    int lendBytes(const uint8_t*& bytes) override;

    // Makes room for n more bytes, dropping the bytes already read: 0, or -1
    // with ERROR 10000, ERROR 120023 and the bad flag (the buffer stays as it
    // was).
    int grow(uint32_t n);

    uint32_t capacity() const { return capacity_; }
    const char* unreadBytes() const { return readPos_; }
    uint32_t unreadCount() const { return static_cast<uint32_t>(writePos_ - readPos_); }

private:
    uint64_t pendingBytes() const override { return unreadCount(); }
    // Takes n bytes of in's current window when they lie whole in it.
    bool takeInPlace(ORB_istream& in, uint32_t n);
    // Appends the opaque's bytes after its length was read (nothing for a
    // length of -1, a failed read).
    int copyOpaque(ORB_istream& in, int64_t length);
    void dropBuffer();

    XdrRecordEngine xdr_;
    uint32_t capacity_ = 0;
    char* start_ = nullptr;
    char* readPos_ = nullptr;
    char* writePos_ = nullptr;
    char* end_ = nullptr;
    // Whether start_ is a block of this stream's own (else bytes it reads
    // in place).
    bool owned_ = true;
    // The first byte lent to the engine since the last reset: the engine may
    // still read from there on, so growing keeps those bytes.
    char* lent_ = nullptr;
};
