// The memory record stream and the readers of the broker streams: the input
// is a choice count, that many choices of the values to read, then the
// record-marked bytes the stream holds, as the result bytes of a reply or a
// packed image hold them.
#include "tests/fuzz/StreamReaders.h"

#include "foundation/ExceptionHandler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices front(data, size);
    const uint8_t* program;
    const size_t programSize = front.take(front.byte(), &program);

    MemRecStream stream(1);
    if (stream.writeFragment(front.rest(), static_cast<int>(front.left())) !=
        static_cast<int>(front.left()))
        __builtin_trap();
    fuzz::Choices choices(program, programSize);
    if (stream.beginRecord() == 0)
        fuzz::readValues(stream, choices, [&stream] { return stream.beginRecord(); });
    fuzz::endInput();
    return 0;
}
