// Local names when no conversion into the locale's encoding is installed
// (this test program installs none): only plain ASCII passes, as it is the
// same name in every encoding.
#include "foundation/LocalNames.h"
#include "foundation/ExceptionHandler.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalNamesWithoutConversion, PlainAsciiPassesAnyOtherNameIsRefused) {
    struct Case {
        const char* text;
        int length;
        bool passes;
    };
    const Case cases[] = {
        {"report.eps", 10, true},
        {"caf\xe9.eps", 8, false}, // Windows-1252 e acute
        {"", 0, true},
    };
    for (const Case& c : cases) {
        ExceptionHandler& handler = currentExceptionHandler();
        handler.clear();
        String out("as it was");
        const bool passed = localNameOf(String(c.text, c.length), out);
        EXPECT_EQ(passed, c.passes) << c.text;
        if (c.passes) {
            EXPECT_STREQ(out.chars(), c.text);
            EXPECT_EQ(handler.count(), 0);
        } else {
            EXPECT_STREQ(out.chars(), "as it was") << c.text;
            ASSERT_EQ(handler.count(), 1) << c.text;
            EXPECT_EQ(handler[0]->number(), 210145) << c.text;
        }
        handler.clear();
    }
}

} // namespace
