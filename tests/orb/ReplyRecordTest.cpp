// Reply records, object deltas, message lists and the call header of server
// programs, against bytes written out by hand.
#include "tests/orb/BrokerTestSupport.h"

#include "orb/CallHeader.h"
#include "orb/MessageList.h"
#include "orb/ReplyHeader.h"

namespace {

using ReplyRecords = BrokerTest;

// Reads a header from the bytes given as one record.
bool readHeader(const Bytes& body, ReplyHeader& header) {
    RecordReader reader(record(body));
    reader.stream >> header;
    return !reader.stream.failed();
}

// A header nobody filled must not pass for a success, so it starts as a rejection with status 0
// and reason 7.
TEST_F(ReplyRecords, AnUnfilledHeaderReadsAsARejection) {
    ReplyHeader header;
    EXPECT_EQ(header.id, 0u);
    EXPECT_EQ(header.kind, ReplyHeader::rejected);
    ASSERT_NE(header.rejectedBody(), nullptr);
    EXPECT_EQ(header.rejectedBody()->status, 0);
    EXPECT_EQ(header.rejectedBody()->reason, 7);
    EXPECT_FALSE(header.isOk());
}

TEST_F(ReplyRecords, AcceptedReplyWithVerifierAndDeltas) {
    OBID stale = makeId("Widget", 3);
    OBID gone = makeId("Gadget", 4);
    // On the wire the list is its count, then for each delta the identifier followed by its kind.
    Bytes deltas = words({2}) + xdrId(stale) + words({3}) + xdrId(gone) + words({4});
    ReplyHeader header;
    // Call id 17, success status 1, no results, the deltas, then a verifier of flavor 2 with its
    // body, and the cache reset mark 1.
    ASSERT_TRUE(readHeader(acceptedReply(17, 1, {}, deltas, 2, words({0xCAFEF00D}), 1), header));
    EXPECT_EQ(header.id, 17u);
    EXPECT_TRUE(header.isOk());
    const AcceptedReply& reply = *header.acceptedBody();
    EXPECT_EQ(reply.verifier.flavor, 2);
    // Checked with ASSERT because the next line reads four bytes from the body.
    ASSERT_EQ(reply.verifier.length, 4u);
    EXPECT_EQ(Bytes(reply.verifier.body, reply.verifier.body + 4), words({0xCAFEF00D}));
    EXPECT_EQ(reply.resetCache, 1);
    ASSERT_EQ(reply.deltas.count, 2);
    EXPECT_EQ(reply.deltas.at(0).obid, stale);
    EXPECT_EQ(reply.deltas.at(0).kind, 3);
    EXPECT_EQ(reply.deltas.at(1).obid, gone);
    EXPECT_EQ(reply.deltas.at(1).kind, 4);
}

TEST_F(ReplyRecords, RejectedAndInformationReplies) {
    ReplyHeader header;
    ASSERT_TRUE(readHeader(rejectedReply(5, 1, 3), header));
    EXPECT_EQ(header.rejectedBody()->status, 1);
    EXPECT_EQ(header.rejectedBody()->reason, 3);

    // The same header is read into again, so each read has to replace what the last one left.
    // Status 0 carries no reason on the wire; the reader fills in 7, and the 3 from the read
    // before must not survive.
    ASSERT_TRUE(readHeader(rejectedReply(5, 0, 0), header));
    EXPECT_EQ(header.rejectedBody()->status, 0);
    EXPECT_EQ(header.rejectedBody()->reason, 7);

    ASSERT_TRUE(readHeader(infoReply(6, "busy"), header));
    EXPECT_EQ(header.kind, ReplyHeader::information);
    EXPECT_EQ(header.infoBody()->text, "busy");
}

TEST_F(ReplyRecords, MalformedReplies) {
    // The kinds of reply are 0 to 2 and the rejection statuses 0 and 1, so 3 and 2 are the first
    // values outside. Only the unknown delta kind posts a message; the other cases just fail the
    // stream. The huge count has no element behind it. 404 is the first multiple of four above
    // 400, so that body needs no padding.
    const struct {
        const char* title;
        Bytes body;
        std::vector<int> messages;
    } cases[] = {
        {"unknown reply kind", words({5, 3}), {}},
        {"rejection status 2", words({5, 1, 2}), {}},
        {"delta of kind 5",
         acceptedReply(5, 1, {}, words({1}) + xdrId(makeId("W", 1)) + words({5})),
         {120036}},
        {"more deltas than bytes", acceptedReply(5, 1, {}, words({0x10000000})), {}},
        {"verifier over 400 bytes", words({5, 0, 1, 2, 404}) + Bytes(404, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        handler.clear();
        ReplyHeader header;
        EXPECT_FALSE(readHeader(c.body, header));
        EXPECT_EQ(numbers(), c.messages);
    }
}

TEST_F(ReplyRecords, DeltasAreStoredOnlyWhenAllWereRead) {
    ORB_Sequence<ObjectDelta> deltas;
    // Extends the empty list to one element, which the failed read below must leave alone.
    ObjectDelta& kept = deltas.at(0, 1);
    kept.obid = makeId("Kept", 1);
    kept.kind = 3;
    // The first delta is valid and the second has the unknown kind 5. A reader that stored deltas
    // as they came would have replaced "Kept" by the time it failed.
    Bytes bytes =
        words({2}) + xdrId(makeId("W", 1)) + words({4}) + xdrId(makeId("W", 2)) + words({5});
    RecordReader reader(record(bytes));
    reader.stream >> deltas;
    EXPECT_TRUE(reader.stream.failed());
    ASSERT_EQ(deltas.count, 1);
    EXPECT_EQ(deltas.at(0).obid.className, "Kept");

    // A count of 0 is a successful read and does empty the list, unlike the failed read above.
    RecordReader empty(record(words({0})));
    empty.stream >> deltas;
    EXPECT_EQ(deltas.count, 0);
}

TEST_F(ReplyRecords, TheReasonsOfRepliesThatFailed) {
    // For status 1 the reasons 1 to 5 map to 120001 plus the reason, so reason 4 gives 120005. An
    // unlisted reason such as 9 gets 120008, and status 0 gets 120016 whatever its reason.
    const struct {
        Bytes body;
        int message;
    } cases[] = {
        {acceptedReply(1, 0), 120028},    {rejectedReply(1, 1, 1), 120002},
        {rejectedReply(1, 1, 2), 120003}, {rejectedReply(1, 1, 3), 120004},
        {rejectedReply(1, 1, 4), 120005}, {rejectedReply(1, 1, 5), 120006},
        {rejectedReply(1, 1, 9), 120008}, {rejectedReply(1, 0, 0), 120016},
        {infoReply(1, "x"), 120035},
    };
    for (const auto& c : cases) {
        handler.clear();
        ReplyHeader header;
        ASSERT_TRUE(readHeader(c.body, header));
        reportRejectedReply(header);
        EXPECT_EQ(numbers(), std::vector<int>{c.message});
    }
    handler.clear();
    reportRejectedReply(ReplyHeader());
    EXPECT_EQ(numbers(), std::vector<int>{120016});

    handler.clear();
    // Kind 3 cannot come from a successful read, so it is set by hand. It is reported with the
    // same number as an information reply.
    ReplyHeader unknown;
    unknown.setKind(3);
    reportRejectedReply(unknown);
    EXPECT_EQ(numbers(), std::vector<int>{120035});
}

TEST_F(ReplyRecords, MessageListsKeepTheServersOrderAndTexts) {
    ExceptionHandler list;
    // An entry from before the read, which the incoming list must replace rather than follow.
    list.add(MESSAGE, 0) << "stale";
    RecordReader reader(
        record(messageList({{WARNING, 4002, "disk 90% full"}, {ERROR, 4003, "gone"}})));
    reader.stream >> list;
    ASSERT_FALSE(reader.stream.failed());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list[0]->severity(), WARNING);
    EXPECT_EQ(list[0]->number(), 4002);
    // The percent sign must come through unchanged: a received text is data, not a format.
    EXPECT_STREQ(list[0]->text().chars(), "disk 90% full");
    EXPECT_EQ(list[1]->severity(), ERROR);
    EXPECT_EQ(list[1]->number(), 4003);
    EXPECT_STREQ(list[1]->text().chars(), "gone");

    // Announces 1000 messages but holds the bytes of a one-message list. The failed read leaves
    // the list empty, dropping the two messages read before; a list of deltas keeps its contents
    // in that case.
    RecordReader tooMany(record(words({1000}) + messageList({{ERROR, 1, "x"}})));
    tooMany.stream >> list;
    EXPECT_TRUE(tooMany.stream.failed());
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ReplyRecords, ServerWritersGiveTheReaderTheirBytes) {
    const Bytes results = record(words({7}));
    OpaqueAuth verifier;
    verifier.setBody(2, "abcd", 4);
    ReplyHeader accepted;
    accepted.id = 9;
    accepted.setAccepted(verifier);
    // Only a pointer is stored, so the bytes in the local results must outlive the use of this
    // header.
    accepted.acceptedBody()->results = reinterpret_cast<const char*>(results.data());
    accepted.acceptedBody()->resultLength = static_cast<uint32_t>(results.size());
    ReplyHeader rejected;
    rejected.id = 9;
    // The reason 4 does not appear in the expected bytes below, because it is not written for
    // status 0.
    rejected.setRejected(0, 4);
    ReplyHeader info;
    info.id = 9;
    info.setInfo("wait");

    // The accepted reply reads: id 9, kind 0, status 1, verifier flavor 2, length 4, "abcd" as
    // 0x61626364, then two zeros for no cache reset and no deltas, and last the results with their
    // length.
    const struct {
        const ReplyHeader* header;
        Bytes expected;
    } cases[] = {
        {&accepted, words({9, 0, 1, 2, 4, 0x61626364, 0, 0}) + xdrOpaque(results)},
        {&rejected, words({9, 1, 0})},
        {&info, words({9, 2}) + xdrString("wait")},
    };
    for (const auto& c : cases) {
        DatagramStream s(256, XdrEngine::Encode);
        s << *c.header;
        EXPECT_FALSE(s.failed());
        EXPECT_EQ(s.written(), c.expected);
    }

    ReplyHeader copy(accepted);
    EXPECT_TRUE(copy.isOk());
    EXPECT_EQ(copy.acceptedBody()->verifier.flavor, 2);
    // The pointers must differ: the copy has a verifier body of its own.
    EXPECT_NE(copy.acceptedBody()->verifier.body, accepted.acceptedBody()->verifier.body);

    // Status 3 has no form on the wire, so the writer fails the stream.
    RejectedReply odd{3, 1};
    DatagramStream s(64, XdrEngine::Encode);
    writeRejectedBody(s, odd);
    EXPECT_TRUE(s.failed());
}

TEST_F(ReplyRecords, ObjectDeltasOnTheWire) {
    ObjectDelta delta{makeId("Widget", 1), ObjectDelta::destroyed};
    DatagramStream s(128, XdrEngine::Encode);
    s << delta;
    // The identifier comes first and the kind after it, with destroyed written as 4.
    EXPECT_EQ(s.written(), xdrId(delta.obid) + words({4}));
}

TEST_F(ReplyRecords, CallHeadersForServers) {
    OBID target = makeId("Widget", 2);
    // Six words shared by the three headers below; the first is the call id 4. Before them goes
    // the version word, after them the kind of call.
    Bytes common = words({4, 0, 0, 0, 0, 0});
    {
        // Kind 1 continues with the target, the operation index and the class name.
        RecordReader reader(record(words({101}) + common + words({1}) + xdrId(target) + words({2}) +
                                   xdrString("Widget")));
        CallHeader h;
        readCallHeader(reader.stream, h);
        EXPECT_FALSE(reader.stream.failed());
        EXPECT_EQ(h.id, 4u);
        EXPECT_EQ(h.kind, 1);
        EXPECT_EQ(h.obid, target);
        EXPECT_EQ(h.operationIndex, 2u);
        EXPECT_EQ(h.className, "Widget");
        EXPECT_TRUE(posted().empty());
    }
    {
        // Version word 102 brings a warning that names 1.2, but the header is still read to its
        // end. Kind 2 continues with the target and a transfer kind in place of an operation.
        RecordReader reader(
            record(words({102}) + common + words({2}) + xdrId(target) + words({1})));
        CallHeader h;
        readCallHeader(reader.stream, h);
        EXPECT_FALSE(reader.stream.failed());
        EXPECT_EQ(h.transferKind, 1u);
        ASSERT_EQ(posted(), (std::vector<Posted>{{WARNING, 120038}}));
        EXPECT_NE(textOf(0).find("1.2"), std::string::npos);
    }
    // Drops the warning, as the next block compares the whole list of messages.
    handler.clear();
    {
        // Kind 4 is unknown, so reading fails with an error; the number is the one an unknown
        // delta kind gets.
        RecordReader reader(record(words({101}) + common + words({4})));
        CallHeader h;
        readCallHeader(reader.stream, h);
        EXPECT_TRUE(reader.stream.failed());
        EXPECT_EQ(posted(), (std::vector<Posted>{{ERROR, 120036}}));
    }
}

} // namespace
