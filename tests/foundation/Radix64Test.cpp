// The radix-64 text form: counts, groups and the decoding failures.
#include "foundation/Radix64.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

std::string countText(int n) {
    // The extra character is for the NUL. `encodeCount` returns the position after its last
    // character, which is where the terminator goes.
    char out[maximumCountEncoding + 1];
    *encodeCount(n, out) = '\0';
    return out;
}

TEST(Radix64, CountEncoding) {
    // Values up to 62 take one digit. From 63 on, a '.' comes first, then the quotient by 63 and
    // the remainder: 100 is 1 * 63 + 37, giving ".Bl". The quotient is encoded the same way, so
    // 4000 = 63 * 63 + 31 becomes '.', ".BA" and 'f'.
    const std::pair<int, const char*> cases[] = {
        {0, "A"}, {25, "Z"}, {62, "_"}, {63, ".BA"}, {100, ".Bl"}, {4000, "..BAf"},
    };
    for (const auto& [n, text] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(countText(n), text);
        int decoded = -1;
        const char* after = decodeCount(text, decoded);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(decoded, n);
        EXPECT_EQ(after, text + std::strlen(text));
    }
}

TEST(Radix64, LargestCountRoundTrips) {
    const std::string text = countText(INT_MAX);
    EXPECT_LE(text.size(), static_cast<std::size_t>(maximumCountEncoding));
    int decoded = 0;
    ASSERT_NE(decodeCount(text.c_str(), decoded), nullptr);
    EXPECT_EQ(decoded, INT_MAX);
}

TEST(Radix64, BadCountsFailInsteadOfRecursingOrOverflowing) {
    const std::string deep(100000, '.');
    const std::string cases[] = {
        "",              // end of text
        "*",             // outside the alphabet
        ".B",            // prefix without its low part
        deep,            // nesting without end
        "......AAAAAAA", // deeper than any int needs
        ".....______",   // 63^6 - 1 does not fit an int
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        // The 7 is a marker: a failed decode must leave the output as it was.
        int n = 7;
        EXPECT_EQ(decodeCount(text.c_str(), n), nullptr);
        EXPECT_EQ(n, 7);
    }
}

TEST(Radix64, TextForm) {
    // The first digit is the byte count, then each three bytes become four digits. A short last
    // group is filled with zero bits, so "ab" still gets four digits, and the count 2 in front
    // tells the decoder to drop the filling.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "DYWJj"},
        {"ab", "CYWIA"},
        {"a", "BYQAA"},
        {"", "A"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_STREQ(encodeRadix64(bytes, static_cast<int>(std::strlen(bytes))).chars(), text);
        // The zeroed buffer supplies the NUL that the string comparison needs, since the count
        // covers the text's bytes alone.
        char buffer[8] = {};
        EXPECT_EQ(decodeRadix64(text, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, bytes);
    }
}

TEST(Radix64, AllByteValuesRoundTrip) {
    // 256 is 85 * 3 + 1, so the last group carries a single byte, and the count is above 62 and
    // needs the '.' prefix.
    unsigned char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    const String text = encodeRadix64(bytes, 256);
    for (const char* p = text.chars(); *p; ++p)
        EXPECT_GE(radix64Value(*p), 0) << "character " << *p;
    unsigned char back[256] = {};
    EXPECT_EQ(decodeRadix64(text, back, sizeof back), 0);
    EXPECT_EQ(std::memcmp(bytes, back, sizeof bytes), 0);
}

TEST(Radix64, DecodeFailures) {
    char buffer[3] = {};
    EXPECT_EQ(decodeRadix64("DYWJj", buffer, 2), -1); // count beyond the buffer
    EXPECT_EQ(decodeRadix64("DYWJ", buffer, 3), -1);  // incomplete group
    EXPECT_EQ(decodeRadix64("*YWJj", buffer, 3), -1); // count unreadable
    EXPECT_EQ(decodeRadix64("", buffer, 3), -1);
    // A count of 0 decodes to nothing; characters after the groups are ignored.
    EXPECT_EQ(decodeRadix64("Axyz", buffer, 0), 0);
    // The count of 3 calls for one group of four digits, and reading ends there.
    EXPECT_EQ(decodeRadix64("DYWJjtail", buffer, 3), 0);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

} // namespace
