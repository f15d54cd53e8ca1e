// The flat callback table: lookups stay right through growth, replacement and
// copying into a table of another size.
#include "script/TclCallbackTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Callbacks are only compared as pointers.
TclClassCB* cb(int n) {
    return reinterpret_cast<TclClassCB*>(static_cast<std::intptr_t>(n + 1) * 8);
}

std::vector<std::string> names(int count, const char* prefix) {
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(std::string(prefix).append(std::to_string(i)));
    }
    return made;
}

} // namespace

TEST(TclCallbackTable, FindsEveryNameThroughGrowthAndReplacement) {
    auto keys = names(1000, "m");
    TclCallbackTable table;
    EXPECT_EQ(table.find("m0"), nullptr);
    for (int i = 0; i < 1000; ++i) {
        table.put(keys[i].c_str(), cb(i));
    }
    for (int i = 0; i < 1000; i += 2) {
        table.put(keys[i].c_str(), cb(i + 5000));
    }
    EXPECT_EQ(table.count(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(table.find(keys[i].c_str()), cb(i % 2 == 0 ? i + 5000 : i)) << keys[i];
    }
    // The same text at another address is the same name.
    std::string copy = keys[7];
    EXPECT_EQ(table.find(copy.c_str()), cb(7));
    EXPECT_EQ(table.find("m1000"), nullptr);
}

TEST(TclCallbackTable, PutAllCopiesIntoEmptyOrReplacesInAFilledTable) {
    auto inherited = names(40, "i");
    auto own = names(300, "o");
    TclCallbackTable super;
    for (int i = 0; i < 40; ++i) {
        super.put(inherited[i].c_str(), cb(i));
    }
    // With and without room for more than fits the superclass's slots.
    for (unsigned room : {0u, 300u}) {
        TclCallbackTable cls;
        cls.putAll(super, room);
        for (int i = 0; i < 300; ++i) {
            cls.put(own[i].c_str(), cb(1000 + i));
        }
        cls.put(inherited[3].c_str(), cb(999));
        EXPECT_EQ(cls.count(), 340u);
        EXPECT_EQ(cls.find(inherited[3].c_str()), cb(999));
        EXPECT_EQ(cls.find(inherited[39].c_str()), cb(39));
        EXPECT_EQ(cls.find(own[299].c_str()), cb(1299));
        // A second table entered later replaces what the first gave.
        TclCallbackTable other;
        other.put(own[0].c_str(), cb(7));
        other.put("extra", cb(8));
        cls.putAll(other);
        EXPECT_EQ(cls.find(own[0].c_str()), cb(7));
        EXPECT_EQ(cls.find("extra"), cb(8));
        EXPECT_EQ(cls.count(), 341u);
        int visited = 0;
        cls.forEach([&](const char*, TclClassCB*) { ++visited; });
        EXPECT_EQ(visited, 341);
    }
    EXPECT_EQ(super.count(), 40u);
    EXPECT_EQ(super.find(own[0].c_str()), nullptr);
}
