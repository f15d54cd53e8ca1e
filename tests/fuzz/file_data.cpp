// The data connection of a remote-file download: chunks behind 4-byte
// headers of a status and a length, each acknowledged, received into a file
// by the filter of the transfer mode. The first input byte chooses the
// filter (the modes' own, or the line-end converting one); the rest is what
// the server sends before it closes. The receiving loop is the download's:
// a chunk, then its acknowledgement, while more chunks are announced.
#include "tests/fuzz/FuzzSupport.h"

#include "orb/RFFilter.h"
#include "orb/SOCK_Stream.h"
#include "orb/UnixRFFilter.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// One end of a connected socket pair as the transfer's socket.
class PairSocket : public SOCK_Stream {
public:
    explicit PairSocket(int handle) { handle_ = handle; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const uint8_t mode = choices.byte();
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        __builtin_trap();
    // The server's bytes wait in the socket; what fits is sent (inputs are
    // far smaller than the socket's buffer), and the server closes its side.
    for (size_t sent = 0; sent < choices.left();) {
        const ssize_t n = send(ends[1], choices.rest() + sent, choices.left() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            __builtin_trap();
        sent += static_cast<size_t>(n);
    }
    shutdown(ends[1], SHUT_WR);

    const std::string path = fuzz::scratchDirectory() + "/received";
    std::FILE* file = std::fopen(path.c_str(), "wb+");
    if (file == nullptr)
        __builtin_trap();
    {
        PairSocket socket(ends[0]);
        std::unique_ptr<RFFilter> filter(mode >= 0x80 ? new UnixRFFilter(file, socket)
                                                      : RFFilter::create(mode % 3, file, socket));
        if (filter) {
            int last;
            do {
                filter->receiveChunk();
                last = filter->writeHeader(0);
            } while (last == RFFilter::moreChunks);
        }
    }
    std::fclose(file);
    close(ends[1]);
    fuzz::endInput();
    return 0;
}
