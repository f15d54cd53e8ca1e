// Strings on the broker streams: wire form, fragments, refused lengths.
#include <gtest/gtest.h>

#include <string>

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

} // namespace
