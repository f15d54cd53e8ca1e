// `UnixRFFilter`, a transfer filter that converts line ends on the way: the
// sender turns a line feed into carriage return and line feed, and a lone
// carriage return into carriage return and a zero byte; the receiver turns
// both back. No transfer mode selects it; it is kept for peers that send
// their text that way.
#pragma once

#include "orb/RFFilter.h"

class UnixRFFilter : public RFFilter {
public:
    UnixRFFilter(std::FILE* file, SOCK_Stream& socket);
    ~UnixRFFilter() override;

    int sendChunk() override;
    int receiveChunk() override;

private:
    // Writes one byte to the file: false after fileWriteFailed.
    bool put(int c);

    unsigned char* buffer_;
    int capacity_;
    // A carriage return ended the last chunk received: the first byte of
    // the next decides what it was.
    bool carriageReturnSeen_ = false;
};
