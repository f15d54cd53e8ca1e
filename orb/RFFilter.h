// `RFFilter`, the mover of a remote file's bytes over the separate data
// connection of a file transfer. The bytes travel in chunks, each behind a
// 4-byte big-endian header of a status (upper 16 bits: 0 more chunks follow,
// 1 the last chunk, 3 the sender failed) and the number of data bytes that
// follow (lower 16 bits); the receiver acknowledges every chunk with a header
// of its own state and no data.
//
//   sender:   sendChunk, readHeader (the acknowledgement), while it answers 0
//   receiver: receiveChunk, writeHeader(0), while it answers 0
//
// Either side has succeeded when its last answer is 1. A filter works on a
// file and a connected socket that its caller opened and closes.
#pragma once

#include <cstdint>
#include <cstdio>

class SOCK_Stream;

class RFFilter {
public:
    // The transfer state, also the status a header carries.
    enum State {
        moreChunks = 0,
        lastChunk = 1,
        failed = 2,     // this side failed (file or socket); sent as 3
        peerFailed = 3, // the peer reported a failure or sent a bad header
    };
    // The most data bytes a filter puts into one chunk.
    static constexpr int maxChunk = 512;

    RFFilter(std::FILE* file, SOCK_Stream& socket) : file_(file), socket_(socket) {}
    RFFilter(const RFFilter&) = delete;
    RFFilter& operator=(const RFFilter&) = delete;
    virtual ~RFFilter();

    // The filter of a transfer mode: modes 0 (text) and 1 (binary) both move
    // the bytes unchanged; any other mode has none. The caller owns it.
    static RFFilter* create(int mode, std::FILE* file, SOCK_Stream& socket);

    // Sends the next chunk of the file; answers the state.
    virtual int sendChunk() = 0;
    // Receives one chunk into the file; answers the state.
    virtual int receiveChunk() = 0;

    // Reads one header: the state it gives (2 after a socket failure, with
    // SYSERR and 120013; 3 for an unknown status, with 120036), the number of
    // data bytes in length (0 on failure).
    int readHeader(uint32_t& length);
    // Sends one header of the current state and length: the state (2 after a
    // socket failure, with SYSERR and 120013).
    int writeHeader(uint32_t length);

    int state() const { return state_; }

    // How long a receive waits for the peer's next bytes (milliseconds; 0:
    // without limit); a peer silent for longer fails the transfer.
    void limitWait(long milliseconds);

protected:
    // SYSERR (the last system error) and 120013, state 2: answers 2.
    int socketFailed();
    // A write to the file that did not take everything: SYSERR when the
    // file's error indicator is set, else 120023; state 2: answers 2.
    int fileWriteFailed();
    // Receives exactly n bytes: true, or false after socketFailed.
    bool receiveExactly(void* buffer, uint32_t n);
    // Reads and drops n bytes of a chunk whose data could not be written,
    // so that the next header is read where it starts.
    void skipData(uint32_t n);
    // Sends the header and then n bytes: the state.
    int sendData(const void* bytes, uint32_t n);

    std::FILE* file_;
    SOCK_Stream& socket_;
    int state_ = moreChunks;
};
