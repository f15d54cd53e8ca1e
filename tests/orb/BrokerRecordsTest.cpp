// The records the broker and the name server exchange with the client:
// policies, implementation descriptors, address descriptors, server
// statistics with their process records, and server definitions. Expected
// bytes are spelt out word by word.
#include <gtest/gtest.h>

#include <cstring>

#include "orb/AddrDescriptor.h"
#include "orb/ImpDescriptor.h"
#include "orb/ORBProcessInfo.h"
#include "orb/Policy.h"
#include "orb/ServerRecord.h"
#include "orb/ServerStatistics.h"
#include "orb/UniqueKey.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

TEST(Policy, NamesAndValues) {
    struct Case {
        int value;
        const char* name;
        int result;
    };
    // Values 0 to 4 have names. For 9 and -1 the call returns -1 but still fills in the text, so a
    // caller that ignores the result prints a placeholder.
    for (Case c : {Case{0, "shared", 0}, Case{1, "unshared", 0}, Case{2, "permethod", 0},
                   Case{3, "external", 0}, Case{4, "broker", 0}, Case{9, "<bad policy>", -1},
                   Case{-1, "<bad policy>", -1}}) {
        String text;
        EXPECT_EQ(policyName(c.value, text), c.result) << c.value;
        EXPECT_EQ(text, c.name) << c.value;
    }
    int value = 0;
    EXPECT_EQ(policyFromName("external", value), 0);
    EXPECT_EQ(value, 3);
    // Names are matched with their case, so "Broker" is unknown although "broker" is policy 4. The
    // failed lookup overwrites the earlier 3 with -1.
    EXPECT_EQ(policyFromName("Broker", value), -1);
    EXPECT_EQ(value, -1);
}

TEST(Policy, IsStoredOnlyWhenTheReadSucceeded) {
    Policy p = externalPolicy;
    DatagramStream good(words({4}));
    good >> p;
    EXPECT_EQ(p, brokerPolicy);
    // With no word to read, the extraction marks the stream as failed and must leave the policy
    // from the previous read in place.
    DatagramStream empty(Bytes{});
    empty >> p;
    EXPECT_TRUE(empty.failed());
    EXPECT_EQ(p, brokerPolicy);
}

// The broker's own descriptor as the administration makes it.
ImpDescriptor brokerDescriptor() {
    // The id packs implementation 1 and version 1 into 0x10001. The -1 is the report field, which
    // checks that a negative number survives the unsigned words of the stream.
    return ImpDescriptor(0x10001, "cv_broker", "localhost", "udp", 4, 1, -1, 0, 0, 4, 10, 5, 10, 0);
}

Bytes brokerDescriptorBytes() {
    // A string is its length, then its bytes filled up with zeros to a multiple of four. The nine
    // letters of "cv_broker" thus take three words, the last holding just 'r' (0x72).
    return words({0x00010001, 9,          0x63765f62, 0x726f6b65, 0x72000000, // "cv_broker"
                  9,          0x6c6f6361, 0x6c686f73, 0x74000000,             // "localhost"
                  3,          0x75647000,                                     // "udp"
                  4,          1,          0xFFFFFFFF, 0,          0,          4, 10, 5, 10, 0});
}

// Encoding is compared with bytes written by hand, and the same bytes are then decoded. A pair of
// matching mistakes in writer and reader would pass a plain round trip but not this.
TEST(ImpDescriptor, WireFormInFieldOrder) {
    DatagramStream out(256, XdrEngine::Encode);
    out << brokerDescriptor();
    EXPECT_EQ(out.written(), brokerDescriptorBytes());

    ImpDescriptor d;
    DatagramStream in(brokerDescriptorBytes());
    in >> d;
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(d.id, 0x10001u);
    EXPECT_EQ(d.name, "cv_broker");
    EXPECT_EQ(d.host, "localhost");
    EXPECT_EQ(d.protocol, "udp");
    EXPECT_EQ(d.policy, 4);
    EXPECT_EQ(d.report, -1);
    EXPECT_EQ(d.probeControl[0], 4);
    EXPECT_EQ(d.probeControl[1], 10);
    EXPECT_EQ(d.probeTimeout, 10);
}

TEST(ImpDescriptor, AShortRecordFailsAndKeepsWhatWasRead) {
    Bytes bytes = brokerDescriptorBytes();
    // Cuts the last two words, 10 and 0. The first of them is probeTimeout, so the name is still
    // read while probeTimeout stays 0.
    bytes.resize(bytes.size() - 8);
    ImpDescriptor d;
    DatagramStream in(bytes);
    in >> d;
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(d.name, "cv_broker");
    EXPECT_EQ(d.probeTimeout, 0);
}

// Builds sixteen bytes: the family 2 in two bytes, the port and the address with the high byte
// first, and eight zeros. Port 4711 is 0x1267 and becomes 0x12, 0x67.
Bytes internetBody(uint16_t port, uint32_t address) {
    return Bytes{0,
                 2,
                 static_cast<uint8_t>(port >> 8),
                 static_cast<uint8_t>(port),
                 static_cast<uint8_t>(address >> 24),
                 static_cast<uint8_t>(address >> 16),
                 static_cast<uint8_t>(address >> 8),
                 static_cast<uint8_t>(address),
                 0,
                 0,
                 0,
                 0,
                 0,
                 0,
                 0,
                 0};
}

TEST(AddrDescriptor, TextForms) {
    Bytes body = internetBody(4711, 0x7F000001);
    AddrDescriptor internet(2, body.data(), static_cast<uint32_t>(body.size()));
    EXPECT_EQ(internet.text(), "Addr[AF_INET: 127.0.0.1, 4711]");
    EXPECT_EQ(internet.port(), 4711);
    EXPECT_EQ(internet.address(), 0x7F000001u);
    // Outside family 2 the body is not interpreted, so the text names just the family number.
    AddrDescriptor other(5, body.data(), 4);
    EXPECT_EQ(other.text(), "Addr[(5): unknown]");
    // Too short to hold a port and an address: never read past its end.
    AddrDescriptor shortOne(2, body.data(), 6);
    EXPECT_EQ(shortOne.text(), "Addr[(2): unknown]");
    EXPECT_EQ(shortOne.port(), 0);
}

TEST(AddrDescriptor, CopiesOwnTheirBytes) {
    Bytes body = internetBody(80, 0x0A000001);
    AddrDescriptor a(2, body.data(), 16);
    AddrDescriptor b(a);
    AddrDescriptor c;
    c = a;
    // Clearing the source after a copy by constructor and one by assignment shows that neither
    // depends on its buffer. The pointer check below adds that the two copies do not share one
    // either.
    a = AddrDescriptor();
    EXPECT_EQ(a.length(), 0u);
    EXPECT_EQ(b.text(), "Addr[AF_INET: 10.0.0.1, 80]");
    EXPECT_EQ(c.text(), "Addr[AF_INET: 10.0.0.1, 80]");
    EXPECT_NE(b.bytes(), c.bytes());
}

// The length word counts the body alone, not the zeros that fill it up. A body of 7 bytes gives a
// length of 7, the 7 bytes and one zero, 12 bytes in all.
Bytes opaqueOf(const Bytes& body) {
    Bytes b = words({static_cast<uint32_t>(body.size())}) + body;
    while (b.size() % 4)
        b.push_back(0);
    return b;
}

TEST(AddrDescriptor, WireForm) {
    Bytes body = internetBody(4711, 0x7F000001);
    AddrDescriptor a(2, body.data(), 16);
    DatagramStream out(64, XdrEngine::Encode);
    out << a;
    EXPECT_EQ(out.written(), words({2}) + opaqueOf(body));

    // Starts with another family and a 3-byte body, so anything left over from the old value would
    // show in the text.
    AddrDescriptor read(9, body.data(), 3);
    DatagramStream in(words({2}) + opaqueOf(body));
    in >> read;
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(read.text(), "Addr[AF_INET: 127.0.0.1, 4711]");
}

TEST(AddrDescriptor, TheReaderRefusesBodiesItCannotHoldOrUse) {
    struct Case {
        const char* what;
        int family;
        size_t length;
    };
    // The two cases miss different limits: 111 bytes is one more than the largest body accepted
    // below, and 7 bytes is one short of the family, port and address (2 + 2 + 4) that family 2
    // needs.
    for (Case c : {Case{"111 bytes", 2, 111}, Case{"a family-2 body of 7 bytes", 2, 7}}) {
        Bytes body(c.length, 1);
        // The descriptor begins with 5 bytes, so a length of 0 afterwards proves that they were
        // dropped and not merely never set.
        AddrDescriptor read(2, body.data(), 5);
        DatagramStream in(words({static_cast<uint32_t>(c.family)}) + opaqueOf(body));
        in >> read;
        EXPECT_TRUE(in.failed()) << c.what;
        // The old bytes were dropped before the read.
        EXPECT_EQ(read.length(), 0u) << c.what;
    }
    // 110 bytes of another family are taken.
    Bytes body(110, 1);
    AddrDescriptor read;
    DatagramStream in(words({7}) + opaqueOf(body));
    in >> read;
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(read.length(), 110u);
}

TEST(AddrDescriptor, ALengthBeyondTheBytesLeftFailsUnread) {
    AddrDescriptor read;
    // The length word claims 100 bytes while 8 follow. The reader must fail and leave the
    // descriptor empty, not keep a part of the body.
    DatagramStream in(words({2, 100, 0, 0}));
    in >> read;
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(read.length(), 0u);
}

TEST(ORBProcessInfo, EqualityAndHash) {
    ORBProcessInfo a(12, "host", "user"), b(12, "host", "user"), c(12, "host", "other"),
        d(13, "host", "user");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(ORBProcessInfo::hash(a), ORBProcessInfo::hash(b));
    EXPECT_FALSE(a == c);
    // The user is not part of the hash, though it is part of equality. Two processes that differ
    // in it alone share a hash value, so a lookup has to compare with == after hashing.
    EXPECT_EQ(ORBProcessInfo::hash(a), ORBProcessInfo::hash(c));
    EXPECT_FALSE(a == d);
    EXPECT_EQ(ORBProcessInfo().pid, -1);
}

TEST(ORBProcessInfo, AStreamInErrorReadsNothing) {
    ORBProcessInfo info(5, "a", "b");
    // The words hold a complete record: pid 7, "x" and "y". The old values can therefore survive
    // only because the stream had already failed before the read.
    DatagramStream in(words({7, 1, 0x78000000, 1, 0x79000000}));
    in.setFail();
    in >> info;
    EXPECT_EQ(info.pid, 5);
    EXPECT_EQ(info.first, "a");
}

TEST(ServerStatistics, WireFormAndFind) {
    ServerStatistics stats;
    stats.implemId = 0x30001;
    stats.name = "db";
    stats.first = 1;
    stats.second = 2;
    ORBProcessInfo processes[] = {ORBProcessInfo(7, "h", "u"), ORBProcessInfo(8, "h", "v")};
    stats.processes.assign(processes, 2);
    stats.third = 3;
    stats.fourth = 4;
    EXPECT_EQ(stats.find(ORBProcessInfo(8, "h", "v")), 1);
    // Pid 8 and user "u" both occur in the list, but not in the same entry. find compares whole
    // records and returns the index of the match, or -1.
    EXPECT_EQ(stats.find(ORBProcessInfo(8, "h", "u")), -1);

    Bytes nilOBID = words({0, 0, 0, 0, 0, 0});
    // The words {1, 2, 2} are the first and second counters followed by the number of processes.
    // Each process then takes five words: the pid and two one-letter strings.
    Bytes expected = words({0x30001, 2, 0x64620000}) + nilOBID + words({1, 2, 2}) +
                     words({7, 1, 0x68000000, 1, 0x75000000}) +
                     words({8, 1, 0x68000000, 1, 0x76000000}) + words({3, 4});
    DatagramStream out(256, XdrEngine::Encode);
    out << stats;
    EXPECT_EQ(out.written(), expected);

    ServerStatistics read;
    DatagramStream in(expected);
    in >> read;
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(read.processes.count, 2);
    EXPECT_EQ(read.find(ORBProcessInfo(7, "h", "u")), 0);
    EXPECT_EQ(read.fourth, 4);
}

TEST(ServerRecord, DefaultsIdsAndLowerCaseHost) {
    ServerRecord none;
    EXPECT_EQ(none.lifeTime, 0);
    EXPECT_EQ(none.fullId, 0u);
    ServerRecord r("repo", 7, 2, unsharedPolicy, "tcp", "repo.exe", "-x", "SERVER.Example", 1);
    // The full id is the id shifted up by 16 bits plus the version: 7 and 2 give 0x70002.
    // setFullId goes the other way and splits 0x80003 into 8 and 3.
    EXPECT_EQ(r.fullId, 0x70002u);
    EXPECT_EQ(r.host, "server.example");
    r.setFullId(0x80003);
    EXPECT_EQ(r.id, 8);
    EXPECT_EQ(r.version, 3);
}

TEST(ServerRecord, WireFormLowerCasesTheHostItReads) {
    // In order: "repo", id 7, version 2, the full id, policy 1, "tcp", two empty strings of one
    // zero word each, "HOST" and the lifetime.
    Bytes bytes = words({4, 0x7265706f, 7, 2, 0x70002, 1, 3, 0x74637000, 0, 0, 4, 0x484f5354, 1});
    ServerRecord r;
    DatagramStream in(bytes);
    in >> r;
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(r.name, "repo");
    EXPECT_EQ(r.fullId, 0x70002u);
    EXPECT_EQ(r.policy, unsharedPolicy);
    EXPECT_EQ(r.host, "host");
    EXPECT_EQ(r.lifeTime, 1);

    DatagramStream out(128, XdrEngine::Encode);
    out << r;
    Bytes lower = bytes;
    // The four letters of the host stand just before the last word, so they are at size - 8 to
    // size - 5. They alone may differ from the input when the record is written again.
    lower[lower.size() - 8] = 'h';
    lower[lower.size() - 7] = 'o';
    lower[lower.size() - 6] = 's';
    lower[lower.size() - 5] = 't';
    EXPECT_EQ(out.written(), lower);
}

TEST(UniqueKey, CopiesOwnTheirBytes) {
    const char bytes[] = "0123456789ab";
    // Twelve bytes are taken without the closing zero of the literal, so the contents are compared
    // by length with memcmp and not as a C string.
    UniqueKey a(bytes, 12);
    UniqueKey b(a);
    UniqueKey c;
    c = b;
    EXPECT_EQ(c.length(), 12u);
    EXPECT_NE(c.bytes(), a.bytes());
    EXPECT_EQ(std::memcmp(c.bytes(), bytes, 12), 0);
}

} // namespace
