// `TransparentFilter`, the transfer filter of both transfer modes: the
// file's bytes travel unchanged, at most 512 per chunk.
#pragma once

#include "orb/RFFilter.h"

class TransparentFilter : public RFFilter {
public:
    using RFFilter::RFFilter;

    // Reads up to 512 bytes and sends them with status 1 when the read met
    // the end of the file, else 0. A read error posts SYSERR and sends an
    // empty chunk of status 3.
    int sendChunk() override;
    // Receives one chunk and writes its bytes to the file. A write that
    // takes fewer bytes than it was given fails the transfer (SYSERR, or
    // 120023); the rest of the chunk is read and dropped, so the connection
    // stays at the start of the next header.
    int receiveChunk() override;
};
