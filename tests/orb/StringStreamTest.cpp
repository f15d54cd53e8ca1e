// Strings on the broker streams: wire form, fragments, refused lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "orb/ORB_streamOperators.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

TEST(BrokerStreamStrings, WireFormAndPadding) {
    DatagramStream s(64, XdrEngine::Encode);
    s << String("Broker") << String() << String("abcd");
    EXPECT_EQ(s.written(), words({6, 0x42726F6B, 0x65720000, 0, 4, 0x61626364}));

    DatagramStream in(words({6, 0x42726F6B, 0x65720000, 0}));
    String a("old"), b("old");
    in >> a >> b;
    EXPECT_EQ(in.errorFlags(), 0);
    EXPECT_EQ(a, "Broker");
    EXPECT_EQ(b, "");
}

TEST(BrokerStreamStrings, LongStringsCrossFragments) {
    String longText(std::string(3000, 'q').c_str());
    MemRecStream out(0);
    out << longText << String("tail");
    out.endRecord();
    RecordReader r(unreadOf(out));
    String a, b;
    r.stream >> a >> b;
    EXPECT_EQ(r.stream.errorFlags(), 0);
    EXPECT_EQ(a, longText);
    EXPECT_EQ(b, "tail");
}

TEST(BrokerStreamStrings, LengthBeyondTheRecordFailsAndKeepsTheTarget) {
    struct Case {
        const char* name;
        Bytes body;
    } cases[] = {
        {"longer than the record", words({9, 0x61626364})},
        {"huge", words({0xFFFFFFF0, 0x61626364})},
        {"padding missing", words({5, 0x61626364}) + Bytes{0x65}},
    };
    for (const Case& c : cases) {
        RecordReader r(record(c.body));
        String target("kept");
        r.stream >> target;
        EXPECT_EQ(r.stream.errorFlags(), ORB_streamBase::failbit) << c.name;
        EXPECT_EQ(target, "kept") << c.name;
    }
}

// Texts read again share one body; texts that fall into one slot, that hold a
// NUL, that are long or empty each read as written, and changing one read
// text leaves the others as they were.
TEST(BrokerStreamStrings, RepeatedTextsReadAsWrittenWhateverTheyShare) {
    const std::string texts[] = {
        "Attribute", "Attribute", "Operation", "Attribute",
        "AxxxxBxxxxC", "AyyyyByyyyC", "AxxxxBxxxxC", // one length, same three characters
        std::string("Nul\0After", 9), std::string("Nul\0After", 9),
        std::string(40, 'L'), std::string(40, 'L'),
        "", "x", "x", "Operation",
    };
    MemRecStream out(0);
    for (const std::string& t : texts)
        out.engine().putString(t.data(), static_cast<uint32_t>(t.size()));
    out.endRecord();
    RecordReader r(unreadOf(out));
    std::vector<String> read(std::size(texts), String("before"));
    for (String& v : read)
        r.stream >> v;
    ASSERT_EQ(r.stream.errorFlags(), 0);
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string& t = texts[i];
        // A String ends at the first NUL of what it was made from.
        EXPECT_EQ(std::string(read[i].chars()), std::string(t.c_str()));
        EXPECT_EQ(read[i].length(), std::strlen(t.c_str()));
    }
    EXPECT_EQ(read[0].buffer(), read[1].buffer()) << "a text read again shares its body";
    read[1][0] = 'a';
    EXPECT_EQ(read[1], "attribute");
    EXPECT_EQ(read[0], "Attribute");
    EXPECT_EQ(read[3], "Attribute");
    String again;
    RecordReader r2(unreadOf(out));
    r2.stream >> again;
    EXPECT_EQ(again, "Attribute");
}

} // namespace
