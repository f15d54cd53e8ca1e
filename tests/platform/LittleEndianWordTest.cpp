// Little-endian words against their bytes written out, with high bits set
// in every byte: over a std::string, whose char is signed here, a byte of
// 0x80 or more read without care spreads its sign into the word above.
#include "platform/LittleEndianWord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(LittleEndianWord, WordsAndTheirBytes) {
    struct Case {
        uint32_t value;
        std::string bytes;
    };
    const Case cases[] = {
        {0x00000000, std::string("\x00\x00\x00\x00", 4)},
        {0x9AC6CDD7, "\xD7\xCD\xC6\x9A"},
        {0xFFFFFFFF, "\xFF\xFF\xFF\xFF"},
        {0x0080FF01, std::string("\x01\xFF\x80\x00", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string text;
        appendLittleEndian32(text, c.value);
        EXPECT_EQ(text, c.bytes);
        EXPECT_EQ(readLittleEndian32(text.data()), c.value);
        EXPECT_EQ(readLittleEndian16(text.data() + 2), c.value >> 16);

        std::vector<uint8_t> bytes;
        appendLittleEndian16(bytes, static_cast<uint16_t>(c.value));
        appendLittleEndian16(bytes, static_cast<uint16_t>(c.value >> 16));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);

        std::vector<uint8_t> patched(6, 0x55);
        writeLittleEndian32(&patched[1], c.value);
        EXPECT_EQ(std::string(patched.begin() + 1, patched.end() - 1), c.bytes);
        EXPECT_EQ(patched.front(), 0x55);
        EXPECT_EQ(patched.back(), 0x55);
    }
}

} // namespace
