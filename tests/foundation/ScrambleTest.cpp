// The scrambling pair: exact inverses over the radix-64 text form, with a
// form that changes from call to call.
#include "foundation/Scramble.h"
#include "foundation/Radix64.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(Scramble, DecipheringGivesBackTheText) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    for (const char* text : {"a", "secret", "puts \"hello world\"\nexit 0", all.c_str()}) {
        String scrambled = scramblePassword(text);
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(decipherScript(scrambled), text);
        // The scrambled side is a radix-64 text of two digits and the bytes.
        int count = 0;
        ASSERT_NE(decodeCount(scrambled.chars(), count), nullptr);
        EXPECT_EQ(count, static_cast<int>(std::strlen(text)) + 2);
        for (const char* p = scrambled.chars(); *p; ++p)
            EXPECT_GE(radix64Value(*p), 0) << scrambled;
    }
    std::string longText(5000, 'q');
    EXPECT_EQ(decipherScript(scramblePassword(longText.c_str())), longText.c_str());
}

TEST(Scramble, TheFormVariesFromCallToCall) {
    std::set<std::string> forms;
    for (int i = 0; i < 50; ++i)
        forms.insert(scramblePassword("same text").chars());
    EXPECT_GT(forms.size(), 1u);
}

TEST(Scramble, EmptyAndMalformedTextsGiveNothing) {
    EXPECT_EQ(scramblePassword(""), "");
    EXPECT_EQ(decipherScript(""), "");
    EXPECT_EQ(decipherScript("DYWJ"), "");                  // an incomplete group
    EXPECT_EQ(decipherScript("B"), "");                     // a count too small for the digits
    EXPECT_EQ(decipherScript(encodeRadix64("xy1", 3)), ""); // no digits in front
}
