// Version numbers: normalisation, counting up, branching and the next free
// number.
#include "foundation/VersionNumber.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

TEST(VersionNumber, SetRemovesWhiteSpaceAndCutsTo20) {
    // White space goes from inside the number as well as from its ends.
    EXPECT_STREQ(VersionNumber(" 1 .\t2 ").text().chars(), "1.2");
    // Of the 25 digits the first 20 stay.
    EXPECT_STREQ(VersionNumber("1234567890123456789012345").text().chars(), "12345678901234567890");
    VersionNumber copy(VersionNumber("3. 4"));
    EXPECT_STREQ(copy.text().chars(), "3.4");
    EXPECT_STREQ(VersionNumber().text().chars(), "");
}

struct NextCase {
    const char* version;
    int level;
    const char* next;
};

TEST(VersionNumber, Next) {
    const NextCase cases[] = {
        {"1.2", 1, "1.3"},
        {"1.9", 1, "1.10"},
        {"7", 1, "8"},
        {"", 1, "1"},
        {"1.2", 2, "1.2.1"},
        {"1.2", 3, "1.2.0.1"},
        {"", 2, "0.1"},
        {"123456789012345", 10, ""},
        {"1234567890123456789", 1, "1234567890123456790"},
        {"99999999999999999999", 1, ""},
        {"9223372036854775807", 1, ""},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " level " << c.level);
        EXPECT_STREQ(VersionNumber(c.version).next(c.level).text().chars(), c.next);
    }
}

TEST(VersionNumber, NextFreeTakesTheShallowestFreeBranch) {
    std::vector<VersionNumber> storage;
    auto nextFree = [&](const char* base, std::initializer_list<const char*> existing) {
        // The list holds pointers into `storage`, so the vector is filled completely first;
        // growing it later could move the elements and leave the pointers dangling.
        storage.assign(existing.begin(), existing.end());
        SList<VersionNumber> list;
        for (VersionNumber& v : storage)
            list.append(&v);
        return std::string(VersionNumber(base).nextFree(list).text().chars());
    };
    EXPECT_EQ(nextFree("1.2", {"1.2"}), "1.3");
    EXPECT_EQ(nextFree("1.2", {"1.2", "1.3"}), "1.2.1");
    // The levels are tried in turn: level 1 gives 1.3 and level 2 gives 1.2.1, both taken, so
    // level 3 gives 1.2.0.1.
    EXPECT_EQ(nextFree("1.2", {"1.2", "1.3", "1.2.1"}), "1.2.0.1");
    EXPECT_EQ(nextFree("1.2", {}), "1.3");
    // A number that begins with a candidate's text takes it.
    EXPECT_EQ(nextFree("1.2", {"1.2", "1.3.1"}), "1.2.1");
}

} // namespace
