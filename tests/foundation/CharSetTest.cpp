// Character sets built from texts: every byte of the text, high bytes by
// their unsigned value, and copies that do not share bits.
#include "foundation/CharSet.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

namespace {

TEST(CharSet, HoldsExactlyTheBytesOfItsText) {
    const CharSet set(String(":=(\xAB\n"));
    EXPECT_EQ(set.size(), 256u);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const bool expected = byte == ':' || byte == '=' || byte == '(' || byte == 0xAB || byte == '\n';
        EXPECT_EQ(set.test(byte), expected) << byte;
    }
    EXPECT_TRUE(CharSet(String()).isEmpty());
}

TEST(CharSet, AssignmentCopiesTheBits) {
    CharSet copy(String("a"));
    const CharSet original(String("xy"));
    copy = original;
    copy.set('z');
    EXPECT_TRUE(copy.test('x'));
    EXPECT_FALSE(copy.test('a'));
    EXPECT_FALSE(original.test('z'));
}

} // namespace
