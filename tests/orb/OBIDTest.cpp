// Object identifiers: the broker's well-known identifier in text and XDR
// form, the parser's refusals, order and equality, new identifiers, the pool.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/ValueSet.h"
#include "orb/OBID.h"
#include "orb/ORB_streamOperators.h"
#include "platform/ProcessInfo.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

const char* const brokerText = "Broker:UVyGGcC6BrV8AAAAAAAEAAQAAAAAA";

// The broker's identifier, field by field.
OBID brokerId() {
    OBID id;
    id.className = "Broker";
    id.counter = 0;
    id.hostId = 0x57218670;
    id.time = 780250463;
    id.user1 = 0x00010001;
    id.user2 = 0;
    return id;
}

const Bytes brokerWire =
    words({0x00000000, 0x57218670, 0x2E81AD5F, 0x00000006, 0x42726F6B, 0x65720000, 0x00010001, 0});

void expectSameFields(const OBID& a, const OBID& b) {
    EXPECT_EQ(a.counter, b.counter);
    EXPECT_EQ(a.hostId, b.hostId);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.className, b.className);
    EXPECT_EQ(a.user1, b.user1);
    EXPECT_EQ(a.user2, b.user2);
}

TEST(OBID, BrokerTextParsesAndPrintsBack) {
    OBID id;
    ASSERT_EQ(id.parse(brokerText), 0);
    expectSameFields(id, brokerId());
    EXPECT_EQ(id.text(), brokerText);
}

TEST(OBID, NilRoundTripsThroughText) {
    String text = nilOBID().text();
    EXPECT_EQ(text, ":UAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(text.length(), 30u);
    OBID id = brokerId();
    ASSERT_EQ(id.parse(text), 0);
    EXPECT_TRUE(id.isNil());
    EXPECT_EQ(id, nilOBID());
}

TEST(OBID, MalformedTextsAreRefusedAndTheOldValueKept) {
    const char* const texts[] = {
        ":", "X:", "X:U", "no colon at all", "X:VAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "X:T", "X:!", "",
    };
    for (const char* text : texts) {
        OBID id = brokerId();
        EXPECT_EQ(id.parse(text), -1) << text;
        expectSameFields(id, brokerId());
    }
}

TEST(OBID, EmptyClassNameBeforeTheColonIsAllowed) {
    OBID id;
    ASSERT_EQ(id.parse(":UVyGGcC6BrV8AAAAAAAEAAQAAAAAA"), 0);
    EXPECT_EQ(id.className, "");
    EXPECT_EQ(id.hostId, 0x57218670u);
}

TEST(OBID, XdrForm) {
    DatagramStream out(64, XdrEngine::Encode);
    out << brokerId();
    EXPECT_EQ(out.written(), brokerWire);

    DatagramStream in(brokerWire + brokerWire);
    OBID id, again;
    in >> id >> again;
    EXPECT_EQ(in.errorFlags(), 0);
    expectSameFields(id, brokerId());
    // Identifiers read from the wire share the buffer of an equal class name.
    EXPECT_EQ(id.className.buffer(), again.className.buffer());
}

TEST(OBID, XdrReadAcrossAFragmentBoundary) {
    // The record's two fragments meet after each word of the identifier in
    // turn: inside the numbers, the class name and the user words.
    const size_t wordsOfId = brokerWire.size() / 4;
    for (size_t cut = 1; cut < wordsOfId; ++cut) {
        SCOPED_TRACE("fragment ends after word " + std::to_string(cut));
        const Bytes first(brokerWire.begin(), brokerWire.begin() + static_cast<long>(4 * cut));
        const Bytes rest(brokerWire.begin() + static_cast<long>(4 * cut), brokerWire.end());
        // Appended piece by piece: g++ 12 sees a false overflow in the
        // inlined sums of an optimised build.
        Bytes raw;
        addWord(raw, static_cast<uint32_t>(first.size()));
        raw.insert(raw.end(), first.begin(), first.end());
        Bytes second = rest;
        second.insert(second.end(), brokerWire.begin(), brokerWire.end());
        const Bytes last = record(second);
        raw.insert(raw.end(), last.begin(), last.end());
        RecordReader r(raw);
        OBID id, whole;
        r.stream >> id >> whole;
        EXPECT_EQ(r.stream.errorFlags(), 0);
        expectSameFields(id, brokerId());
        expectSameFields(whole, brokerId());
    }
}

TEST(OBID, XdrWriteAcrossAFragmentBoundary) {
    // The identifier goes out whole in one fragment, or cut by the end of
    // the first one after each of its words: the bytes are the same.
    const size_t wordsOfId = brokerWire.size() / 4;
    const size_t fragmentWords = 255;
    for (size_t before = fragmentWords - wordsOfId; before <= fragmentWords; ++before) {
        SCOPED_TRACE(std::to_string(before) + " words before it");
        MemRecStream s(0);
        Bytes data;
        for (size_t i = 0; i < before; ++i) {
            s << static_cast<int>(i);
            addWord(data, static_cast<uint32_t>(i));
        }
        s << brokerId();
        s.endRecord();
        EXPECT_EQ(s.errorFlags(), 0);
        data.insert(data.end(), brokerWire.begin(), brokerWire.end());
        const size_t cut = 4 * fragmentWords;
        Bytes expected;
        if (data.size() <= cut) {
            expected = record(data);
        } else {
            addWord(expected, static_cast<uint32_t>(cut));
            expected.insert(expected.end(), data.begin(), data.begin() + static_cast<long>(cut));
            const Bytes last = record(Bytes(data.begin() + static_cast<long>(cut), data.end()));
            expected.insert(expected.end(), last.begin(), last.end());
        }
        EXPECT_EQ(unreadOf(s), expected);
    }
}

TEST(OBID, XdrReadStopsAtTheFailingField) {
    // Counter, host and time arrive; the class name is cut short.
    DatagramStream in(words({7, 8, 9, 6, 0x42726F6B}));
    OBID id = brokerId();
    in >> id;
    EXPECT_EQ(in.errorFlags(), ORB_streamBase::failbit);
    EXPECT_EQ(id.counter, 7u);
    EXPECT_EQ(id.hostId, 8u);
    EXPECT_EQ(id.time, 9);
    EXPECT_EQ(id.className, "Broker");
    EXPECT_EQ(id.user1, 0x00010001u);
}

TEST(OBID, OrderAndEquality) {
    OBID a = brokerId(), b = brokerId();
    b.user2 = 99;
    EXPECT_EQ(OBID::compare(a, b), 0);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(a.hash(), 0x57218670u ^ 0x2E81AD5Fu);

    OBID graph = brokerId(), matrix = brokerId();
    graph.className = "Graph";
    matrix.className = "Matrix";
    EXPECT_LT(OBID::compare(graph, matrix), 0);
    EXPECT_GT(OBID::compare(matrix, graph), 0);

    // The numbers come before the class name; differences wrap and read as
    // signed.
    OBID low = matrix, high = graph;
    low.counter = 1;
    high.counter = 2;
    EXPECT_LT(OBID::compare(low, high), 0);
    high.counter = 0x80000002u;
    EXPECT_GT(OBID::compare(low, high), 0);
    OBID u = brokerId();
    u.user1 = 0x00010002;
    EXPECT_LT(OBID::compare(brokerId(), u), 0);
}

// The only test that draws new identifiers, so under CTest (one process per
// test) it sees the first identifiers of its process.
TEST(OBID, NewIdentifiersCountUpFromTheProcessId) {
    OBID first(String("Graph"), 0x00030001u, 5u);
    OBID second(String("Matrix"), 0, 0);
    uint32_t start = static_cast<uint32_t>(platform::processId() << 16);
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
        EXPECT_EQ(first.counter, start);
    }
    EXPECT_EQ(first.counter >> 16, start >> 16);
    EXPECT_EQ(second.counter, first.counter + 1);
    EXPECT_EQ(second.time, first.time);
    EXPECT_NE(first.time, 0);
    EXPECT_EQ(first.hostId, localHostId());
    EXPECT_EQ(first.className, "Graph");
    EXPECT_EQ(first.user1, 0x00030001u);
    EXPECT_EQ(first.user2, 5);
}

TEST(OBID, TextStreams) {
    std::ostringstream out;
    out << brokerId();
    EXPECT_EQ(out.str(), brokerText);

    std::istringstream in(std::string(brokerText) + "\nX:\n");
    OBID id;
    in >> id;
    EXPECT_TRUE(in.good());
    expectSameFields(id, brokerId());
    OBID other = nilOBID();
    in >> other;
    EXPECT_TRUE(in.fail());
    EXPECT_TRUE(other.isNil());

    // A stream already failing reads nothing.
    std::istringstream failing(brokerText);
    failing.setstate(std::ios::failbit);
    OBID untouched;
    failing >> untouched;
    EXPECT_TRUE(untouched.isNil());
}

TEST(OBID, HeapIdentifiersComeBackFromThePool) {
    OBID* a = new OBID(brokerId());
    OBID* b = new OBID;
    delete a;
    OBID* c = new OBID;
    EXPECT_EQ(c, a);
    delete b;
    delete c;
}

TEST(OBID, SetsHoldTheirOwnCopiesAndIgnoreUserWordTwo) {
    ValueSet<OBID> set(hashOBID, 2);
    OBID a = brokerId(), twin = brokerId(), other = brokerId();
    twin.user2 = 7;
    other.counter = 1;
    EXPECT_TRUE(set.add(a));
    EXPECT_FALSE(set.add(twin));
    EXPECT_TRUE(set.add(other));
    EXPECT_EQ(set.count(), 2u);
    ASSERT_NE(set.find(twin), nullptr);
    EXPECT_NE(set.find(twin), &a);
    EXPECT_EQ(set.find(twin)->user2, 0);

    ValueSet<OBID> copy(set);
    EXPECT_EQ(copy.count(), 2u);
    EXPECT_NE(copy.find(a), set.find(a));
    set.clear(1);
    EXPECT_TRUE(copy.contains(other));
}

TEST(OBID, StreamsRememberWhichImagesTheyCarry) {
    MemRecStream s(0);
    EXPECT_FALSE(s.needsImage(brokerId()));
    s.setPacking(1, 1);
    EXPECT_TRUE(s.needsImage(brokerId()));
    s.notePacked(brokerId());
    s.notePacked(brokerId());
    EXPECT_FALSE(s.needsImage(brokerId()));
    s.setPacking(1, 0);
    EXPECT_FALSE(s.needsImage(brokerId()));
    s.setPacking(1, 1);
    EXPECT_TRUE(s.needsImage(brokerId()));
    s.setPacking(0, 0);
    EXPECT_FALSE(s.needsImage(brokerId()));
}

} // namespace
