// Packed images: section tags, the wire form of references with and without
// images, and unpacking what arrives behind a reference.
#include "tests/orb/BrokerTestSupport.h"

#include "orb/ORBClient.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_ObjArg.h"
#include "orb/ORB_Request.h"
#include "orb/ORB_object.h"
#include "orb/RemoteFile.h"
#include "orb/ServerCallHelpers.h"

namespace {

using PackedImages = BrokerTest;

// An image for reading, made of the given records.
void fill(PackedObject& image, const Bytes& records) {
    // The bytes go in as they would arrive from the wire, record marks included, so a test can
    // also supply records split into fragments.
    image.writeFragment(records.data(), static_cast<int>(records.size()));
}

// One section is one record: the class name as an XDR string, then the fields of that class, here
// a single 32-bit colour.
Bytes widgetImage(uint32_t colour) {
    return record(xdrString("Widget") + words({colour}));
}

// The reference must be to a Widget: castTo is asked for exactly the type that the static_cast
// then assumes, and the result is not checked.
Widget_proxy* widgetOf(const ORB_object& ref) {
    return static_cast<Widget_proxy*>(ref.castTo(typeid(Widget_proxy)));
}

// Seeking Widget passes over ORBProcess and Base and stops behind the tag, so the next value read
// is the colour. Base then lies behind the reading position. The search for it runs to the end,
// returns 0, marks the image as failed and posts 120026 with the name of the section.
TEST_F(PackedImages, SeekSectionMovesForwardOnly) {
    PackedObject image(1);
    fill(image, record(xdrString("ORBProcess")) + record(xdrString("Base") + words({5, 6})) +
                    widgetImage(42));
    int32_t colour = 0;
    EXPECT_EQ(image.seekSection("Widget"), 1);
    image >> colour;
    EXPECT_EQ(colour, 42);
    EXPECT_TRUE(posted().empty());

    EXPECT_EQ(image.seekSection("Base"), 0);
    EXPECT_TRUE(image.failed());
    EXPECT_EQ(numbers(), std::vector<int>{120026});
    EXPECT_NE(textOf(0).find("Base"), std::string::npos);

    // The failed image has had its message.
    EXPECT_EQ(image.seekSection("Widget"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{120026});
}

// A tag lying whole in the decoding window is read where it lies; one cut by
// a fragment boundary is gathered first. Both must answer alike.
TEST_F(PackedImages, ASectionTagMatchesWhereverItsRecordIsCut) {
    struct Case {
        const char* title;
        std::string tag;
        bool matches;
    };
    // The rows probe how lengths are compared. "Widge" and "Widget" both fill 8 bytes once padded,
    // so the padded size cannot tell them apart, and "Gadget" has the same length but other
    // letters. A NUL ends the name, so whatever follows it in the tag is ignored. The explicit
    // lengths 7 and 8 keep those NULs in the strings.
    const Case cases[] = {
        {"the name", "Widget", true},
        {"a shorter name", "Widge", false},
        {"a longer name", "Widgets", false},
        {"the name and a NUL", std::string("Widget\0", 7), true},
        {"the name, a NUL and more", std::string("Widget\0x", 8), true},
        {"another name of that length", "Gadget", false},
    };
    for (const auto& c : cases) {
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (cut ? ", cut inside the tag" : ""));
            const Bytes body = xdrString(c.tag) + words({1});
            // Six bytes are the 4-byte length of the string and its first two characters, so the
            // cut falls inside the tag.
            const Bytes head(body.begin(), body.begin() + 6);
            // A mark of plain 6 announces a fragment of 6 bytes that is not the last of its
            // record, since the top bit is clear. The fragment made by record() then completes the
            // same record.
            const Bytes candidate =
                cut ? words({6}) + head + record(Bytes(body.begin() + 6, body.end())) : record(body);
            PackedObject image(1);
            fill(image, record(xdrString("ORBProcess")) + candidate + widgetImage(42));
            int32_t colour = 0;
            // The search succeeds in either case, because a real Widget section follows the
            // candidate. The colour tells which one was found: 1 from the candidate, 42 from the
            // section behind it.
            EXPECT_EQ(image.seekSection("Widget"), 1);
            image >> colour;
            EXPECT_EQ(colour, c.matches ? 1 : 42);
            EXPECT_FALSE(image.failed());
        }
    }
    EXPECT_TRUE(posted().empty());
}

// The tag opens the section, and endRecord closes it after the fields. The result is laid out just
// as widgetImage builds its input.
TEST_F(PackedImages, ASectionTagIsTheClassNameAsAString) {
    PackedObject image(0);
    image.writeSectionTag("Widget");
    image << int32_t(7);
    image.endRecord();
    EXPECT_EQ(unreadOf(image), record(xdrString("Widget") + words({7})));
}

// Whether an image goes out depends on the stream, which must have packing turned on, and on the
// implementation, which must answer in this process. The counter in the test implementation shows
// whether an image was really made.
TEST_F(PackedImages, ReferencesCarryImagesOnlyFromInProcessImplementations) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    OBID id = makeId("Widget", 1);
    ORB_object ref(id);
    widgetOf(ref)->colour = 9;

    {
        // Argument streams carry no images: the identifier alone.
        DatagramStream s(512, XdrEngine::Encode);
        ref.proxy()->marshalReference(s);
        EXPECT_EQ(s.written(), xdrId(id));
    }
    {
        // Result streams: an empty image behind every reference, since no
        // implementation of this program runs in the process.
        DatagramStream s(512, XdrEngine::Encode);
        s.setPacking(1, 1);
        ref.proxy()->marshalReference(s);
        ref.proxy()->marshalReference(s);
        // With packing on, a reader expects an image behind the identifier, so "no image" has to
        // be written as an opaque of length 0. Leaving it out would shift whatever follows.
        EXPECT_EQ(s.written(), xdrId(id) + words({0}) + xdrId(id) + words({0}));
        EXPECT_EQ(imp->imaged, 0);
    }
    {
        // An implementation that answers in this process: the image goes
        // once per stream.
        imp->inProcess = true;
        DatagramStream s(512, XdrEngine::Encode);
        s.setPacking(1, 1);
        ref.proxy()->marshalReference(s);
        ref.proxy()->marshalReference(s);
        // The second reference to the same object in this stream gets the empty image, and the
        // counter stays at 1.
        EXPECT_EQ(s.written(), xdrId(id) + xdrOpaque(widgetImage(9)) + xdrId(id) + words({0}));
        EXPECT_EQ(imp->imaged, 1);
    }
}

// Not even the identifier is written once the stream has failed.
TEST_F(PackedImages, AFailingStreamGetsNothing) {
    ORB_object ref(makeId("Widget", 1));
    DatagramStream s(512, XdrEngine::Encode);
    s.setFail();
    ref.proxy()->marshalReference(s);
    EXPECT_TRUE(s.written().empty());
}

// One reply fragment with the state, colour and message numbers expected after it has been read.
struct UnpackCase {
    const char* title;
    Bytes behind; // what follows the identifier
    int state;
    int colour;
    std::vector<int> messages;
};

TEST_F(PackedImages, WhatFollowsAReferenceDecidesTheImageState) {
    const UnpackCase cases[] = {
        {"an empty image changes nothing", words({0}), ORB_proxy::notLoaded, 1, {}},
        {"an image is unpacked", xdrOpaque(widgetImage(42)), ORB_proxy::loaded, 42, {}},
        {"an image without the section",
         xdrOpaque(record(xdrString("Gizmo") + words({3}))),
         ORB_proxy::notLoaded,
         1,
         {120026}},
    };
    // A new identifier per row gives a new proxy, so the loaded state from one row cannot leak
    // into the next.
    uint32_t counter = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        handler.clear();
        OBID id = makeId("Widget", counter++);
        ORB_object ref(id);
        // The colour starts at 1, so a 1 afterwards means that the image left the proxy alone.
        widgetOf(ref)->colour = 1;
        RecordReader reader(record(c.behind));
        reader.stream.setPacking(1, 1);
        ref.proxy()->unmarshalPackedImage(reader.stream);
        // A missing section fails the image but not the stream that carried it, as the bytes of
        // the image have been read in full.
        EXPECT_FALSE(reader.stream.failed());
        EXPECT_EQ(ref.proxy()->state(), c.state);
        EXPECT_EQ(widgetOf(ref)->colour, c.colour);
        EXPECT_EQ(numbers(), c.messages);
    }
}

// Without packing nothing is consumed, so the next integer is the length of the opaque: 4 bytes of
// record mark, 12 for the string "Widget" with its length and padding, and 4 for the colour, 20 in
// all.
TEST_F(PackedImages, StreamsWithoutImagesReadNoImage) {
    ORB_object ref(makeId("Widget", 1));
    RecordReader reader(record(xdrOpaque(widgetImage(42))));
    ref.proxy()->unmarshalPackedImage(reader.stream);
    EXPECT_EQ(ref.proxy()->state(), ORB_proxy::notLoaded);
    int32_t next = 0;
    reader.stream >> next;
    EXPECT_EQ(next, 4 + 12 + 4);
}

// The handle of type H that a reply returns, followed by an int.
template <class H> struct HandleThenInt {
    H handle;
    // Starts at -1 so that a value never read cannot pass for the expected 77.
    int after = -1;
    ORB_ObjArg<H> handleArg{ORB_AbstractArgument::out, "orb__retval", 0};
    ORB_IntArg afterArg{ORB_AbstractArgument::out};
    // The list ends with a null pointer. Members are initialized in the order of declaration, so
    // the two arguments must stand before this array, and the array before args.
    ORB_AbstractArgument* holders[3] = {&handleArg, &afterArg, nullptr};
    ORB_Args args{holders, 0};

    // The arguments point into this very object, so a copy would still write to the original.
    HandleThenInt() {
        handleArg.value = &handle;
        afterArg.value = &after;
    }
    // The target is a Widget whatever H is; what matters is the scripted reply, from which the
    // handle and the integer are read.
    void call() {
        const OBID target = makeId("Widget", 99);
        ORB_Request request(target, widgetInterface, 1, args);
        request.invoke(0);
    }
};

// The reference and image to be returned, and whether the handle is expected to refuse them and
// stay nil.
struct ReadCase {
    const char* title;
    OBID reference;
    Bytes image; // behind the reference; none behind the nil one
    bool nil;
};

// Whatever becomes of the handle, the image behind a non-nil identifier is
// read, so the int after it is read from its own place; it is unpacked only
// into a proxy of the handle's class.
template <class H> void readsTheImageBehindEveryReference(const std::vector<ReadCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ScriptedServer server;
        // The implementation is entered anew for each case, since the administration is destroyed
        // at the end of the loop body.
        ORB_admin::instance().enterImplementation(new TestImplementation(std::ref(server)));
        // A nil identifier has nothing behind it, not even the length of an empty image.
        Bytes behind = c.reference.isNil() ? Bytes() : xdrOpaque(c.image);
        server.then(answerOk(resultBytes(xdrId(c.reference) + behind + words({77}))));
        {
            // This reference shares the proxy with the reply, so its state can be examined even
            // when the handle came out nil. The inner block releases both before the
            // administration is destroyed.
            ORB_object held;
            held = c.reference;
            HandleThenInt<H> reply;
            reply.call();
            EXPECT_EQ(reply.handle.isNil(), c.nil);
            // The 77 comes out right only if the reader consumed exactly the bytes of the image.
            EXPECT_EQ(reply.after, 77);
            if (!held.isNil()) {
                // A handle of another class stays nil, and its image is read without being
                // unpacked, which leaves the proxy notLoaded.
                EXPECT_EQ(held.proxy()->state(), c.nil ? ORB_proxy::notLoaded : ORB_proxy::loaded);
            }
        }
        ORB_admin::destroyInstance();
        // The new administration needs its factories bound before the next case can make proxies
        // from identifiers.
        ORB_admin::instance().bindFactories();
    }
}

TEST_F(PackedImages, HandleReadersReadTheImageBehindEveryReference) {
    {
        SCOPED_TRACE("a generated handle");
        readsTheImageBehindEveryReference<ORBClient>(
            {{"an unrelated class", makeId("Widget", 1), widgetImage(42), true},
             {"its own class", makeId("ORBClient", 2),
              record(xdrString("ORBProcess")) + record(xdrString("ORBClient")), false},
             {"the nil identifier", OBID(), {}, true}});
    }
    {
        SCOPED_TRACE("the remote file's handle");
        readsTheImageBehindEveryReference<RemoteFile>(
            {{"an unrelated class", makeId("Widget", 1), widgetImage(42), true},
             {"its own class", makeId("RemoteFile", 2), record(xdrString("RemoteFile")), false},
             {"the nil identifier", OBID(), {}, true}});
    }
    // Dropping the image of an unrelated class is no error, so no message may be posted.
    EXPECT_TRUE(posted().empty());
}

// A null target still takes the opaque off the stream; the 5 behind it proves that reading stopped
// at the right place.
TEST_F(PackedImages, AnImageWithoutATargetIsReadAndDropped) {
    RecordReader reader(record(xdrOpaque(widgetImage(42)) + words({5})));
    reader.stream.setPacking(1, 1);
    ORB_proxy::takePackedImage(reader.stream, nullptr);
    int32_t next = 0;
    reader.stream >> next;
    EXPECT_EQ(next, 5);
    EXPECT_FALSE(reader.stream.failed());
}

// The parts of a generated proxy with a remote-file base: a root that hands
// over the shared ORB_proxy part as generated roots do, then the remote file.
class Sheet_proxy : public virtual ORB_proxy {
public:
    void pack(PackedObject& image) override {
        // The first part to add the address of the shared ORB_proxy packs it; add returns false to
        // later parts, which skip it. The cast matters, since parts must register the same address
        // for the shared base to be recognized.
        if (image.vbases.add(static_cast<ORB_proxy*>(this)))
            ORB_proxy::pack(image);
        image.writeSectionTag("Sheet");
        image.endRecord();
    }
    // Reads in the order in which pack writes. That order is binding, because seekSection cannot
    // go back.
    void unpack(PackedObject& image) override {
        if (image.vbases.add(static_cast<ORB_proxy*>(this)))
            ORB_proxy::unpack(image);
        image.seekSection("Sheet");
    }
};

// Both bases share one virtual ORB_proxy, which would be handed over twice if either skipped the
// check in vbases.
class SheetFile_proxy : public Sheet_proxy, public RemoteFile_proxy {
public:
    explicit SheetFile_proxy(const OBID& id) { bind(id, notLoaded); }
    // Sheet comes first, so it hands over the shared part and the remote file finds it already
    // registered. The unpack below must keep the same order.
    void pack(PackedObject& image) override {
        Sheet_proxy::pack(image);
        RemoteFile_proxy::pack(image);
    }
    void unpack(PackedObject& image) override {
        Sheet_proxy::unpack(image);
        RemoteFile_proxy::unpack(image);
    }
};

// The counter rises by one per image, whether read or written: 1 after unpacking the sheet, 2
// after packing it, 3 after unpacking the lone remote file. A step of two would mean that both
// parts had handed the shared base over.
TEST_F(PackedImages, TheRemoteFilePartHandsOverTheSharedPartOncePerImage) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    ORB_object sheet(new SheetFile_proxy(makeId("SheetFile", 1)));
    const Bytes sections = record(xdrString("Sheet")) + record(xdrString("RemoteFile"));

    PackedObject in(1);
    fill(in, sections);
    sheet.proxy()->unpack(in);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(imp->imaged, 1);

    PackedObject out(0);
    sheet.proxy()->pack(out);
    // The shared part adds no section of its own here, so the output equals the input read above.
    EXPECT_EQ(unreadOf(out), sections);
    EXPECT_EQ(imp->imaged, 2);

    // Alone, the remote file hands it over itself.
    ORB_object file(makeId("RemoteFile", 2));
    PackedObject alone(1);
    fill(alone, record(xdrString("RemoteFile")));
    file.proxy()->unpack(alone);
    EXPECT_EQ(imp->imaged, 3);
    EXPECT_TRUE(posted().empty());
}

} // namespace

namespace {

using ServerHelpers = BrokerTest;

// A proxy that is not loaded yields an empty image even though its colour is set. Once its state
// is loaded, the same call packs the section.
TEST_F(ServerHelpers, TheImageOperationPacksLoadedImagesOnly) {
    OBID id = makeId("Widget", 1);
    ORB_object ref(id);
    widgetOf(ref)->colour = 5;
    EXPECT_EQ(unreadOf(*packImageArgs(id)->image.value), Bytes());
    ref.proxy()->setState(ORB_proxy::loaded);
    EXPECT_EQ(unreadOf(*packImageArgs(id)->image.value), widgetImage(5));
}

// prepareServerCall reads the arguments from the stream and returns the identifier if the call may
// go ahead. Otherwise it returns nil, posts a message and leaves the argument's value null.
TEST_F(ServerHelpers, PreparingACall) {
    OBID id = makeId("Widget", 1);
    ORB_object ref(id);
    ref.proxy()->setState(ORB_proxy::loaded);
    ORB_IntArg turns(ORB_AbstractArgument::in);
    ORB_AbstractArgument* holders[] = {&turns, nullptr};
    ORB_Args args(holders, 0);

    turns.value = new int(0);
    RecordReader good(record(words({7})));
    EXPECT_EQ(prepareServerCall(id, good.stream, args), id);
    ASSERT_NE(turns.value, nullptr);
    EXPECT_EQ(*turns.value, 7);
    // After a successful call the value still belongs to the test, which deletes it. The two
    // failing calls leave a null pointer, so nothing is deleted there.
    delete turns.value;

    turns.value = new int(0);
    // An empty record holds no integer for the argument, so decoding fails with 120018.
    RecordReader shortOne(record({}));
    EXPECT_TRUE(prepareServerCall(id, shortOne.stream, args).isNil());
    EXPECT_EQ(turns.value, nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{120018});

    handler.clear();
    turns.value = new int(0);
    RecordReader unused(record(words({7})));
    // A nil identifier is refused with 120015 although the arguments on the stream are complete.
    EXPECT_TRUE(prepareServerCall(OBID(), unused.stream, args).isNil());
    EXPECT_EQ(turns.value, nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{120015});
}

} // namespace
