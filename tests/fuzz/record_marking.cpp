// Record marking as the record engine decodes it, with receive buffers of
// any size and a transport that hands its bytes out in pieces of varying
// size. The input gives the buffer size, a choice count and that many
// choices of the values to read, and the pattern of piece sizes; the rest is
// the record-marked bytes. The transport tells how many bytes it still
// holds, as the memory record stream does.
#include "tests/fuzz/StreamReaders.h"

#include "orb/XdrRecordEngine.h"

#include <cstring>

namespace {

// Hands out the peer's bytes in pieces whose sizes follow the pattern.
class PieceTransport : public XdrRecordEngine::Transport {
public:
    PieceTransport(const uint8_t* bytes, size_t size, const uint8_t* pattern, size_t patternSize)
        : bytes(bytes), size(size), pattern(pattern), patternSize(patternSize) {}

    int readFragment(void* buffer, int n) override {
        if (size == 0 || n <= 0)
            return -1;
        size_t piece = patternSize > 0 ? pattern[reads++ % patternSize] + 1 : size;
        if (piece > size)
            piece = size;
        if (piece > static_cast<size_t>(n))
            piece = static_cast<size_t>(n);
        std::memcpy(buffer, bytes, piece);
        bytes += piece;
        size -= piece;
        return static_cast<int>(piece);
    }
    int writeFragment(const void*, int) override { return -1; }
    // What a memory record stream tells: the bytes not handed out yet.
    uint64_t pendingBytes() const override { return size; }

private:
    const uint8_t* bytes;
    size_t size;
    const uint8_t* pattern;
    size_t patternSize;
    size_t reads = 0;
};

class RecordStream : public ORB_iostream {
public:
    RecordStream(uint32_t receiveSize, XdrRecordEngine::Transport& transport)
        : engine_(0, receiveSize, transport, XdrEngine::Decode) {
        setEngine(&engine_);
    }
    int nextRecord() {
        if (failed() || !engine_.skipRecord()) {
            setFail();
            return -1;
        }
        return 0;
    }

private:
    XdrRecordEngine engine_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices front(data, size);
    // Below 100 the engine takes 4000; sizes not a multiple of 4 are
    // rounded up.
    const uint32_t receiveSize = 96 + front.byte() * 4 + front.byte() % 4;
    const uint8_t* program;
    const size_t programSize = front.take(front.byte(), &program);
    const uint8_t* pattern;
    const size_t patternSize = front.take(front.byte() % 16, &pattern);

    PieceTransport transport(front.rest(), front.left(), pattern, patternSize);
    RecordStream stream(receiveSize, transport);
    fuzz::Choices choices(program, programSize);
    if (stream.nextRecord() == 0)
        fuzz::readValues(stream, choices, [&stream] { return stream.nextRecord(); });
    fuzz::endInput();
    return 0;
}
