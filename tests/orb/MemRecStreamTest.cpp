// The memory record stream: fragment layout, opaque copies, exhausted reads,
// buffer growth and the direction rules of the broker streams.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "foundation/ExceptionHandler.h"
#include "orb/MemRecStream.h"
#include "orb/ORB_Sequence.h"
#include "orb/ORB_streamOperators.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

// 750 ints are 3000 data bytes: two full fragments of 1020 bytes and a last
// one of 960, each behind its header.
Bytes threeThousandBytesRecord() {
    Bytes b;
    for (uint32_t i = 0; i < 750; ++i) {
        if (i == 0 || i == 255 || i == 510)
            addWord(b, i == 510 ? 0x800003C0u : 0x000003FCu);
        addWord(b, 0x01000000u + i);
    }
    return b;
}

TEST(MemRecStream, ThreeThousandBytesMakeThreeFragments) {
    MemRecStream s(0);
    for (int i = 0; i < 750; ++i)
        s << 0x01000000 + i;
    s.endRecord();
    EXPECT_EQ(s.errorFlags(), 0);
    EXPECT_EQ(s.capacity(), 3012u);
    Bytes got = unreadOf(s);
    ASSERT_EQ(got.size(), 3012u);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), words({0x000003FC}));
    EXPECT_EQ(Bytes(got.begin() + 1024, got.begin() + 1028), words({0x000003FC}));
    EXPECT_EQ(Bytes(got.begin() + 2048, got.begin() + 2052), words({0x800003C0}));
    EXPECT_EQ(got, threeThousandBytesRecord());
}

TEST(MemRecStream, WriteAsOpaquePadsToFourBytes) {
    MemRecStream s(0);
    for (int i = 0; i < 750; ++i)
        s << 0x01000000 + i;
    s.endRecord();
    DatagramStream out(4096, XdrEngine::Encode);
    ASSERT_EQ(s.writeAsOpaque(out), 0);
    EXPECT_EQ(out.written(), words({3012}) + threeThousandBytesRecord());

    MemRecStream odd(0);
    Bytes content(3013, 0x5A);
    odd.writeFragment(content.data(), 3013);
    DatagramStream out2(4096, XdrEngine::Encode);
    ASSERT_EQ(odd.writeAsOpaque(out2), 0);
    EXPECT_EQ(out2.written(), words({3013}) + content + Bytes(3, 0));
}

TEST(MemRecStream, WriteAsOpaqueIntoAFullOrWrongStreamFails) {
    MemRecStream s(0);
    Bytes content(10, 1);
    s.writeFragment(content.data(), 10);
    DatagramStream small(8, XdrEngine::Encode);
    EXPECT_EQ(s.writeAsOpaque(small), -1);
    EXPECT_EQ(small.errorFlags(), ORB_streamBase::failbit);
    DatagramStream reading(Bytes(64, 0));
    EXPECT_EQ(s.writeAsOpaque(reading), -1);
}

TEST(MemRecStream, AppendOpaqueThenReadTheRecord) {
    // A reply body: the opaque of a record holding the ints 7 and -1.
    Bytes opaque = record(words({7, 0xFFFFFFFF}));
    RecordReader reply(record(words({static_cast<uint32_t>(opaque.size())}) + opaque));
    MemRecStream results(1);
    ASSERT_EQ(results.appendOpaque(reply.stream), 0);
    EXPECT_EQ(unreadOf(results), opaque);
    ASSERT_EQ(results.beginRecord(), 0);
    int a = 0, b = 0;
    results >> a >> b;
    EXPECT_EQ(results.errorFlags(), 0);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -1);
}

TEST(MemRecStream, AppendOpaqueOfLengthZeroLeavesTheBufferEmpty) {
    RecordReader reply(record(words({0})));
    MemRecStream results(1);
    EXPECT_EQ(results.appendOpaque(reply.stream), 0);
    EXPECT_EQ(results.capacity(), 0u);
    EXPECT_EQ(results.unreadCount(), 0u);
    EXPECT_EQ(results.errorFlags(), 0);
}

TEST(MemRecStream, AppendOpaqueLongerThanTheRecordFailsBeforeGrowing) {
    RecordReader reply(record(words({0x7FFFFFF0, 1, 2})));
    MemRecStream results(1);
    EXPECT_EQ(results.appendOpaque(reply.stream), -1);
    EXPECT_EQ(results.capacity(), 0u);
    EXPECT_EQ(results.errorFlags() & ORB_streamBase::failbit, ORB_streamBase::failbit);
}

TEST(MemRecStream, ExhaustedReadFailsInsteadOfBlocking) {
    RecordReader r(record(words({42})));
    int v = 0;
    r.stream >> v;
    EXPECT_EQ(v, 42);
    EXPECT_EQ(r.stream.errorFlags(), 0);
    r.stream >> v;
    EXPECT_EQ(r.stream.errorFlags(), ORB_streamBase::failbit);
    EXPECT_EQ(v, 42);

    // Nothing at all to read: the engine asks the buffer, which has nothing.
    MemRecStream empty(1);
    EXPECT_EQ(empty.beginRecord(), 0);
    empty >> v;
    EXPECT_EQ(empty.errorFlags(), ORB_streamBase::failbit);
    char buf[4];
    EXPECT_EQ(empty.readFragment(buf, 4), -1);
}

TEST(MemRecStream, ReadsAcrossFragmentsButNotPastTheRecord) {
    // One int cut over fragments of 2 and 6 bytes, a second int, then a
    // second record.
    Bytes raw = words({0x00000002}) + Bytes{0x12, 0x34} + words({0x80000006}) +
                Bytes{0x56, 0x78, 0, 0, 0, 9} + record(words({10}));
    RecordReader r(raw);
    int a = 0, b = 0, c = 0;
    r.stream >> a >> b;
    EXPECT_EQ(a, 0x12345678);
    EXPECT_EQ(b, 9);
    r.stream >> c;
    EXPECT_EQ(r.stream.errorFlags(), ORB_streamBase::failbit);

    RecordReader again(raw);
    again.stream >> a;
    ASSERT_EQ(again.stream.beginRecord(), 0);
    again.stream >> c;
    EXPECT_EQ(again.stream.errorFlags(), 0);
    EXPECT_EQ(c, 10);
}

TEST(MemRecStream, AFragmentHeaderClaimsNoMoreThanTheBytesHeld) {
    // Headers that claim far more than the eight bytes behind them, ending
    // the record or not: what is left is what the buffer holds, so that
    // neither a length nor a count can be taken from the claim.
    for (uint32_t header : {0x80000100u, 0x00000100u, 0xE101A103u}) {
        RecordReader r(words({header, 1, 0x3F}));
        int v = 0;
        r.stream >> v;
        ASSERT_EQ(r.stream.errorFlags(), 0) << std::hex << header;
        EXPECT_EQ(r.stream.bytesLeft(), 4u) << std::hex << header;
        ORB_Sequence<int> sequence;
        r.stream >> sequence;
        EXPECT_EQ(r.stream.errorFlags(), ORB_streamBase::failbit) << std::hex << header;
    }
}

TEST(MemRecStream, ReadingNeedsBeginRecordAndAnEmptyFragmentIsRefused) {
    RecordReader notBegun(record(words({5})), false);
    int v = 0;
    notBegun.stream >> v;
    EXPECT_EQ(notBegun.stream.errorFlags(), ORB_streamBase::failbit);

    RecordReader empty(words({0}) + record(words({5})));
    empty.stream >> v;
    EXPECT_EQ(empty.stream.errorFlags(), ORB_streamBase::failbit);
}

// Moving to a record opens its first fragment where its bytes lie, from the
// very first record on: whatever the fragments look like, the reads must give
// what reading them one by one gives, and fail where that fails.
TEST(MemRecStream, EveryRecordOpensAsItsBytesSay) {
    struct Case {
        const char* name;
        Bytes raw;
        const char* steps; // b: beginRecord, r: read an int
        std::string seen;  // the answers: b's result, each int read, ! for a failed read
    };
    const Case cases[] = {
        {"two records", record(words({1})) + record(words({2})), "brbr", "0 1 0 2"},
        {"a record of two fragments", words({4, 1, 0x80000004u, 2}) + record(words({3})), "brrbr",
         "0 1 2 0 3"},
        {"a record skipped unread", record(words({1, 2})) + record(words({3})), "bbr", "0 0 3"},
        {"a record skipped partly read", words({4, 1, 0x80000004u, 2}) + record(words({3})), "brbr",
         "0 1 0 3"},
        {"an empty last fragment", words({0x80000000u}) + record(words({4})), "bbr", "0 0 4"},
        {"an empty fragment read", words({0x80000000u}) + record(words({4})), "br", "0 !"},
        {"a header of 0 first", words({0}) + record(words({5})), "br", "0 !"},
        {"a header claiming more than is held", words({0x80000100u, 1}), "brr", "0 1 !"},
        {"a header cut short", Bytes{0x80, 0}, "br", "0 !"},
        {"nothing at all", Bytes{}, "br", "0 !"},
    };
    for (const Case& c : cases) {
        RecordReader r(c.raw, false);
        std::string seen;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (!seen.empty())
                seen += ' ';
            if (*step == 'b') {
                seen += std::to_string(r.stream.beginRecord());
                continue;
            }
            int v = -7;
            r.stream >> v;
            seen += r.stream.failed() ? std::string("!") : std::to_string(v);
        }
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

TEST(MemRecStream, GrowKeepsOnlyTheUnreadBytes) {
    MemRecStream s(1);
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    s.writeFragment(data.data(), 300);
    char sink[100];
    ASSERT_EQ(s.readFragment(sink, 100), 100);
    ASSERT_EQ(s.grow(50), 0);
    EXPECT_EQ(s.capacity(), 300u + 50u - 100u);
    EXPECT_EQ(unreadOf(s), Bytes(data.begin() + 100, data.end()));
    Bytes more{1, 2, 3};
    s.writeFragment(more.data(), 3);
    EXPECT_EQ(unreadOf(s), Bytes(data.begin() + 100, data.end()) + more);
}

// An opaque that lies whole in the source's window is read where it lies;
// one that a fragment boundary splits is copied. Either way the same values
// come out, and the source reads on after the opaque.
TEST(MemRecStream, ViewOpaqueReadsInPlaceOrCopies) {
    const Bytes opaque = record(words({7, 0xFFFFFFFF}));
    const Bytes whole = record(words({static_cast<uint32_t>(opaque.size())}) + opaque + words({9}));
    // The opaque's length and its first word in one fragment, the rest in
    // the next.
    const Bytes split = words({8}) + words({static_cast<uint32_t>(opaque.size())}) +
                        Bytes(opaque.begin(), opaque.begin() + 4) +
                        words({0x80000000u | static_cast<uint32_t>(opaque.size())}) +
                        Bytes(opaque.begin() + 4, opaque.end()) + words({9});
    for (const auto& [raw, inPlace] : {std::pair{whole, true}, std::pair{split, false}}) {
        RecordReader reply(raw, false);
        const char* source = reply.stream.unreadBytes();
        reply.stream.beginRecord();
        MemRecStream results(1);
        ASSERT_EQ(results.viewOpaque(reply.stream), 0);
        const bool inSource = results.unreadBytes() >= source && results.unreadBytes() < source + raw.size();
        EXPECT_EQ(inSource, inPlace);
        EXPECT_EQ(unreadOf(results), opaque);
        ASSERT_EQ(results.beginRecord(), 0);
        int a = 0, b = 0, after = 0;
        results >> a >> b;
        reply.stream >> after;
        EXPECT_EQ(results.errorFlags(), 0);
        EXPECT_EQ(reply.stream.errorFlags(), 0);
        EXPECT_EQ(std::make_tuple(a, b, after), std::make_tuple(7, -1, 9)) << inPlace;
    }
}

// Bytes written after reading began (into the stream's own buffer, or after
// bytes read in place) move the buffer; what is still to be read follows,
// and bytes read in place are copied before the source changes.
TEST(MemRecStream, WritingAfterReadingBeganKeepsTheUnreadBytes) {
    const Bytes first = words({0x00000008u, 1, 2});
    Bytes rest = words({0x80000000u | 4 * 20000});
    for (uint32_t i = 0; i < 20000; ++i)
        addWord(rest, 100 + i);
    for (bool inPlace : {false, true}) {
        Bytes source = first;
        MemRecStream s(1);
        if (inPlace)
            s.readInPlace(source.data(), static_cast<uint32_t>(source.size()));
        else
            s.writeFragment(source.data(), static_cast<int>(source.size()));
        ASSERT_EQ(s.beginRecord(), 0);
        int v = 0;
        s >> v;
        EXPECT_EQ(v, 1);
        s.writeFragment(rest.data(), static_cast<int>(rest.size()));
        source.assign(source.size(), 0xEE);
        s >> v;
        EXPECT_EQ(v, 2) << inPlace;
        bool same = true;
        for (uint32_t i = 0; i < 20000; ++i) {
            s >> v;
            same = same && v == static_cast<int>(100 + i);
        }
        EXPECT_TRUE(same) << inPlace;
        EXPECT_EQ(s.errorFlags(), 0) << inPlace;
    }
}

TEST(MemRecStream, ResetModes) {
    MemRecStream s(0);
    s << 1;
    s.endRecord();
    s.setFail();
    s.reset(1);
    EXPECT_EQ(s.errorFlags(), 0);
    EXPECT_EQ(s.unreadCount(), 0u);
    EXPECT_EQ(s.engine().op(), XdrEngine::Decode);
    EXPECT_EQ(s.capacity(), 8u);
    s.reset(2);
    EXPECT_EQ(s.capacity(), 0u);
    EXPECT_EQ(s.engine().op(), XdrEngine::Decode);
    s.reset(0);
    EXPECT_EQ(s.engine().op(), XdrEngine::Encode);
}

TEST(MemRecStream, WrongDirectionSetsTheFailFlag) {
    MemRecStream out(0);
    int v = 3;
    out >> v;
    EXPECT_EQ(out.errorFlags(), ORB_streamBase::failbit);
    EXPECT_EQ(v, 3);
    out << 1;
    out.endRecord();
    EXPECT_EQ(out.unreadCount(), 0u);

    MemRecStream in(1);
    in << 1;
    EXPECT_EQ(in.errorFlags(), ORB_streamBase::failbit);
    EXPECT_EQ(in.beginRecord(), -1);
}

TEST(MemRecStream, EndRecordInsideTheBufferKeepsRecordsApart) {
    // Two records ended without flushing share one fragment buffer.
    MemRecStream s(0);
    XdrRecordEngine& engine = static_cast<XdrRecordEngine&>(s.engine());
    s << 1;
    ASSERT_TRUE(engine.endOfRecord(false));
    EXPECT_EQ(s.unreadCount(), 0u);
    s << 2;
    s.endRecord();
    EXPECT_EQ(unreadOf(s), record(words({1})) + record(words({2})));
}

struct BaseTypeCase {
    const char* name;
    void (*write)(ORB_ostream&);
    Bytes wire;
};

TEST(BrokerStreamOperators, BaseTypesOnTheWire) {
    const BaseTypeCase cases[] = {
        {"int", [](ORB_ostream& s) { s << -2; }, words({0xFFFFFFFE})},
        {"unsigned", [](ORB_ostream& s) { s << 0xFEDCBA98u; }, words({0xFEDCBA98})},
        {"char", [](ORB_ostream& s) { s << static_cast<char>(0xE9); }, words({0xFFFFFFE9})},
        {"unsigned char", [](ORB_ostream& s) { s << static_cast<unsigned char>(0xE9); },
         words({0x000000E9})},
        {"short", [](ORB_ostream& s) { s << static_cast<short>(-3); }, words({0xFFFFFFFD})},
        {"unsigned short", [](ORB_ostream& s) { s << static_cast<unsigned short>(0xFFFD); },
         words({0x0000FFFD})},
        {"float", [](ORB_ostream& s) { s << 1.5f; }, words({0x3FC00000})},
        {"double", [](ORB_ostream& s) { s << -2.0; }, words({0xC0000000, 0})},
        {"counted bytes", [](ORB_ostream& s) { s.writeCountedBytes("abcde", 5); },
         words({5, 0x61626364, 0x65000000})},
    };
    for (const BaseTypeCase& c : cases) {
        DatagramStream s(64, XdrEngine::Encode);
        c.write(s);
        EXPECT_EQ(s.written(), c.wire) << c.name;
    }
}

TEST(BrokerStreamOperators, BaseTypesReadBack) {
    DatagramStream s(words(
        {0xFFFFFFE9, 0x000000E9, 0xFFFFFFFD, 0x0001FFFD, 0x3FC00000, 0xC0000000, 0, 0x80000000}));
    char c = 0;
    unsigned char uc = 0;
    short sh = 0;
    unsigned short us = 0;
    float f = 0;
    double d = 0;
    int i = 0;
    s >> c >> uc >> sh >> us >> f >> d >> i;
    EXPECT_EQ(s.errorFlags(), 0);
    EXPECT_EQ(c, static_cast<char>(0xE9));
    EXPECT_EQ(uc, 0xE9);
    EXPECT_EQ(sh, -3);
    EXPECT_EQ(us, 0xFFFD);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(i, INT32_MIN);
}

TEST(BrokerStreamOperators, CountedBytes) {
    {
        DatagramStream s(words({3, 0x78797A00}));
        char* buf = nullptr;
        uint32_t len = 0;
        s.readCountedBytes(&buf, &len, 10);
        ASSERT_EQ(s.errorFlags(), 0);
        ASSERT_EQ(len, 3u);
        EXPECT_EQ(std::string(buf, 3), "xyz");
        std::free(buf);
    }
    {
        // Above the maximum: fails without touching the bytes.
        DatagramStream s(words({11, 0x78797A00, 0, 0}));
        char* buf = nullptr;
        uint32_t len = 0;
        s.readCountedBytes(&buf, &len, 10);
        EXPECT_EQ(s.errorFlags(), ORB_streamBase::failbit);
        EXPECT_EQ(buf, nullptr);
        EXPECT_EQ(len, 0u);
    }
    {
        // Longer than what is left: fails before anything is allocated.
        DatagramStream s(words({9, 0x78797A00}));
        char* buf = nullptr;
        uint32_t len = 0;
        static int allocations = 0;
        s.readCountedBytes(&buf, &len, 100, [](size_t n) -> void* {
            ++allocations;
            return std::malloc(n);
        });
        EXPECT_EQ(s.errorFlags(), ORB_streamBase::failbit);
        EXPECT_EQ(allocations, 0);
    }
    {
        // The allocator gives nothing: FATAL 10000 and the stream fails.
        ExceptionHandler& handler = currentExceptionHandler();
        int mark = handler.setMark();
        DatagramStream s(words({3, 0x78797A00}));
        char* buf = nullptr;
        uint32_t len = 0;
        s.readCountedBytes(&buf, &len, 10, [](size_t) -> void* { return nullptr; });
        EXPECT_EQ(s.errorFlags(), ORB_streamBase::failbit);
        ASSERT_EQ(handler.count(), mark + 1);
        EXPECT_EQ(handler.last()->number(), 10000);
        EXPECT_EQ(handler.last()->severity(), FATAL);
        handler.discardFrom(mark);
    }
    {
        // A length of 0 leaves the buffer pointer alone.
        DatagramStream s(words({0}));
        char keep[1];
        char* buf = keep;
        uint32_t len = 9;
        s.readCountedBytes(&buf, &len, 10);
        EXPECT_EQ(s.errorFlags(), 0);
        EXPECT_EQ(buf, keep);
        EXPECT_EQ(len, 0u);
    }
}

} // namespace
