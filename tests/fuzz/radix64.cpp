// The radix-64 text form: the input is a text decoded into buffers of every
// interesting size. A text that decodes gives bytes that encode to a text
// decoding to the same bytes; a count read on its own must match the count
// the decoder used.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/Radix64.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const String text(bytes.c_str());

    int count = -1;
    const char* after = decodeCount(text.chars(), count);
    if (after != nullptr &&
        (count < 0 || after <= text.chars() || after > text.chars() + text.length()))
        __builtin_trap();

    // Exactly the size the count asks for (on the heap, so that a write
    // past it is seen), one less, and none at all.
    const int sizes[] = {after != nullptr ? count : 0, after != nullptr ? count - 1 : 1, 0};
    for (int bufferSize : sizes) {
        if (bufferSize < 0 || bufferSize > 1 << 20)
            continue;
        std::vector<unsigned char> buffer(bufferSize);
        const int result = decodeRadix64(text, buffer.data(), bufferSize);
        if (result != 0)
            continue;
        if (after == nullptr || count > bufferSize)
            __builtin_trap();
        const String again = encodeRadix64(buffer.data(), count);
        std::vector<unsigned char> back(count);
        if (decodeRadix64(again, back.data(), count) != 0 ||
            back != std::vector<unsigned char>(buffer.begin(), buffer.begin() + count))
            __builtin_trap();
        if (std::strlen(again.chars()) >
            static_cast<size_t>(maximumCountEncoding) + (count + 2) / 3 * 4)
            __builtin_trap();
    }
    fuzz::endInput();
    return 0;
}
