// Argument holders and argument lists: which holders a direction picks, how a
// failure stops the walk, freeing values, the nil check, and the holders of
// strings, sequences and packed images on the wire.
#include <gtest/gtest.h>

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/PackedObject.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

// Counts its calls and fails the stream when told to.
struct ProbeArg : ORB_AbstractArgument {
    // The direction is a set of bits: a probe made with 1 is reached by marshal(..., 1), one made
    // with 2 by unmarshal(..., 2), and one made with 3 by both.
    explicit ProbeArg(int direction, bool fails = false)
        : ORB_AbstractArgument(direction), fails(fails) {}
    void marshal(ORB_ostream& s) override {
        // Counted before the failure is raised, so a call that fails the stream still shows up as
        // a holder the walk reached.
        ++marshalled;
        if (fails)
            s.setFail();
    }
    void unmarshal(ORB_istream& s) override {
        ++unmarshalled;
        if (fails)
            s.setFail();
    }
    // Only counts: probes live on the test's stack and own no value to release.
    void freeValue() override { ++freed; }
    bool fails;
    int marshalled = 0, unmarshalled = 0, freed = 0;
};

TEST(ORB_Args, InHoldersAreMarshalledAndOutHoldersUnmarshalled) {
    int in = 7, out = 0;
    ORB_IntArg inArg(ORB_AbstractArgument::in), outArg(ORB_AbstractArgument::out);
    inArg.value = &in;
    outArg.value = &out;
    // The null pointer ends the list. ORB_Args is given no length, so every holder array needs it
    // as its last entry.
    ORB_AbstractArgument* holders[] = {&inArg, &outArg, nullptr};
    ORB_Args args(holders, 0);

    DatagramStream call(64, XdrEngine::Encode);
    args.marshal(call, ORB_AbstractArgument::in);
    // One word proves that the out holder was skipped; its 0 would have followed the 7.
    EXPECT_EQ(call.written(), words({7}));

    // The reply carries one word more than needed. If the in holder were read as well, it would
    // take the 42 and leave 43 for the out holder, and both values checked below would differ.
    DatagramStream reply(words({42, 43}));
    args.unmarshal(reply, ORB_AbstractArgument::out);
    EXPECT_EQ(reply.errorFlags(), 0);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(in, 7);
}

TEST(ORB_Args, AnInOutHolderGoesBothWays) {
    String value("there");
    ORB_StringArg both(ORB_AbstractArgument::in | ORB_AbstractArgument::out);
    both.value = &value;
    ORB_AbstractArgument* holders[] = {&both, nullptr};
    ORB_Args args(holders, 0);
    DatagramStream call(64, XdrEngine::Encode);
    args.marshal(call, 1);
    // XDR strings are a length and then the bytes, filled up with zeros to a multiple of four: 5,
    // "ther", then "e" with three zero bytes.
    EXPECT_EQ(call.written(), words({5, 0x74686572, 0x65000000}));
    DatagramStream reply(words({4, 0x6261636B}));
    args.unmarshal(reply, 2);
    EXPECT_EQ(value, "back");
}

TEST(ORB_Args, TheFirstFailureStopsTheWalk) {
    // The failing probe sits in the middle, so the counts tell the holders before the failure from
    // those after it.
    ProbeArg a(1), failing(1, true), after(1);
    ORB_AbstractArgument* holders[] = {&a, &failing, &after, nullptr};
    ORB_Args args(holders, 0);
    DatagramStream call(64, XdrEngine::Encode);
    args.marshal(call, 1);
    EXPECT_EQ(a.marshalled, 1);
    EXPECT_EQ(failing.marshalled, 1);
    EXPECT_EQ(after.marshalled, 0);
    EXPECT_EQ(call.errorFlags(), ORB_streamBase::failbit);

    // A stream that already failed writes nothing more.
    args.marshal(call, 1);
    EXPECT_EQ(a.marshalled, 1);
}

TEST(ORB_Args, WrongDirectionSetsTheFailFlag) {
    // With both direction bits set, the probe matches either call below. A count of 0 can
    // therefore only come from the stream being of the wrong kind, not from the holder being
    // passed over.
    ProbeArg a(3);
    ORB_AbstractArgument* holders[] = {&a, nullptr};
    ORB_Args args(holders, 0);
    DatagramStream input(words({1}));
    args.marshal(input, 1);
    EXPECT_EQ(input.errorFlags(), ORB_streamBase::failbit);
    EXPECT_EQ(a.marshalled, 0);
    DatagramStream output(16, XdrEngine::Encode);
    args.unmarshal(output, 2);
    EXPECT_EQ(output.errorFlags(), ORB_streamBase::failbit);
    EXPECT_EQ(a.unmarshalled, 0);
}

TEST(ORB_Args, ValuesAreFreedOnlyWhenTheListSaysSo) {
    ProbeArg a(1), b(2);
    ORB_AbstractArgument* holders[] = {&a, &b, nullptr};
    { ORB_Args keep(holders, 0); }
    // The braces have already ended the list's life here, so its destructor has run; with flags 0
    // it leaves the values alone.
    EXPECT_EQ(a.freed, 0);
    { ORB_Args release(holders, ORB_Args::freeValues); }
    // Freeing ignores direction: the in probe and the out probe are each freed once.
    EXPECT_EQ(a.freed, 1);
    EXPECT_EQ(b.freed, 1);

    ORB_StringArg owned(2);
    // The String has to come from new, because freeValue() takes it over and the test never
    // deletes it itself.
    owned.value = new String("heap");
    owned.freeValue();
    EXPECT_EQ(owned.value, nullptr);
}

TEST(ORB_Args, NilArgumentIsRefusedWithItsName) {
    ExceptionHandler& handler = currentExceptionHandler();
    // The mark equals the number of exceptions already held. Counts are compared with it rather
    // than with 0, and discardFrom(mark) at the end drops only what this test posted, so later
    // tests find the handler as it was.
    int mark = handler.setMark();
    DatagramStream call(16, XdrEngine::Encode);
    EXPECT_EQ(checkNilArgument(call, false, "target"), 0);
    EXPECT_EQ(call.errorFlags(), 0);
    EXPECT_EQ(handler.count(), mark);

    EXPECT_EQ(checkNilArgument(call, true, nullptr), -1);
    EXPECT_EQ(call.errorFlags(), ORB_streamBase::failbit);
    // Asserted rather than expected, since the lines below dereference last() and need it to be
    // the exception posted just now.
    ASSERT_EQ(handler.count(), mark + 1);
    EXPECT_EQ(handler.last()->number(), 120039);
    EXPECT_EQ(handler.last()->severity(), ERROR);
    // A null argument name is replaced by a question mark, so the message can still be built.
    EXPECT_NE(std::string(handler.last()->text().chars()).find("\"?\""), std::string::npos)
        << handler.last()->text().chars();
    handler.discardFrom(mark);
}

TEST(ORB_Args, SequenceHoldersUseTheSequenceForm) {
    ORB_Sequence<String> texts;
    texts.at(0, 1) = "x";
    ORB_StringSeqArg arg(1);
    arg.value = &texts;
    DatagramStream call(32, XdrEngine::Encode);
    arg.marshal(call);
    // The sequence count 1 comes first, then the string as length 1 and "x" with three zero bytes.
    EXPECT_EQ(call.written(), words({1, 1, 0x78000000}));

    ORB_Sequence<int> ints;
    ORB_IntSeqArg intArg(2);
    intArg.value = &ints;
    DatagramStream reply(words({2, 5, 6}));
    intArg.unmarshal(reply);
    ASSERT_EQ(ints.count, 2);
    EXPECT_EQ(ints.at(1), 6);
}

// A separator character goes out as a whole XDR int, sign-extended.
TEST(ORB_Args, CharHolderSendsTheSignExtendedCode) {
    // Code 233 is the byte 0xE9, which is -23 as a signed char and so 0xFFFFFFE9 as an int. The
    // slash, 0x2F, has its top bit clear and gains only zeros.
    char separators[] = {static_cast<char>(233), '/'};
    DatagramStream call(32, XdrEngine::Encode);
    for (char& c : separators) {
        ORB_Arg<char> arg(1);
        arg.value = &c;
        arg.marshal(call);
    }
    EXPECT_EQ(call.written(), words({0xFFFFFFE9, 0x0000002F}));
}

TEST(ORB_Args, PackedImageTravelsAsOneOpaque) {
    PackedObject image(0);
    image << String("Node") << 3;
    // Closes the record, so that the image holds a complete section with its record mark before
    // the holder sends it.
    image.endRecord();
    ORB_Arg<PackedObject> arg(1);
    arg.value = &image;
    DatagramStream call(64, XdrEngine::Encode);
    arg.marshal(call);
    // The section is a four-byte record mark and three words of data, 16 bytes in all. That length
    // goes out in front of it, and no padding follows because 16 is a multiple of four.
    Bytes section = record(words({4, 0x4E6F6465, 3}));
    EXPECT_EQ(call.written(), words({static_cast<uint32_t>(section.size())}) + section);

    PackedObject received(1);
    ORB_Arg<PackedObject> result(2);
    result.value = &received;
    DatagramStream reply(call.written());
    result.unmarshal(reply);
    // The received bytes are still a framed record; it has to be opened before its fields can be
    // read.
    ASSERT_EQ(received.beginRecord(), 0);
    String tag;
    int field = 0;
    received >> tag >> field;
    EXPECT_EQ(tag, "Node");
    EXPECT_EQ(field, 3);
}

TEST(ORB_Args, UnreadablePackedImagePosts120025) {
    ExceptionHandler& handler = currentExceptionHandler();
    int mark = handler.setMark();
    PackedObject received(1);
    // The length word promises 40 bytes, but only one word of four bytes follows.
    DatagramStream reply(words({40, 1}));
    reply >> received;
    EXPECT_EQ(reply.errorFlags(), ORB_streamBase::failbit);
    ASSERT_EQ(handler.count(), mark + 1);
    EXPECT_EQ(handler.last()->number(), 120025);
    handler.discardFrom(mark);
}

} // namespace
