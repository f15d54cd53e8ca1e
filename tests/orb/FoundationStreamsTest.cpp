// Dates, locations, path names and version numbers on the broker streams.
#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "foundation/VersionNumber.h"
#include "orb/FoundationStreams.h"
#include "orb/ORB_streamOperators.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

// Writes with `write` into a memory stream, ends the record and hands back a
// reader over the bytes.
template <class F> std::unique_ptr<RecordReader> roundTrip(F write) {
    MemRecStream out(0);
    write(out);
    // Ending the record writes out the last fragment with its header. Before that the bytes are
    // not there to be read.
    out.endRecord();
    EXPECT_EQ(out.errorFlags(), 0);
    // The reader is built over a copy of the bytes, since the writing stream is gone once the
    // function returns.
    return std::make_unique<RecordReader>(unreadOf(out));
}

TEST(FoundationStreams, DateIsOneInteger) {
    DatagramStream s(16, XdrEngine::Encode);
    s << Date(780250463);
    EXPECT_EQ(s.written(), words({0x2E81AD5F}));

    // Beyond 2038 the nearest 32-bit value goes out.
    DatagramStream far(16, XdrEngine::Encode);
    // The value is held at the largest signed 32-bit number, 0x7FFFFFFF, instead of being cut to
    // its lower 32 bits.
    far << Date(static_cast<std::time_t>(INT64_C(5000000000)));
    EXPECT_EQ(far.written(), words({0x7FFFFFFF}));

    DatagramStream in(words({0xFFFFFFFF}));
    Date d(5);
    in >> d;
    EXPECT_EQ(d.seconds(), -1);
    // The only word has been used up, so this read sets the fail flag and leaves the date at 7.
    Date kept(7);
    in >> kept;
    EXPECT_EQ(in.errorFlags(), ORB_streamBase::failbit);
    EXPECT_EQ(kept.seconds(), 7);
}

TEST(FoundationStreams, ValuesRoundTripThroughAMemoryStream) {
    PathName path("c:/dir/file.tar.gz");
    auto r = roundTrip([&](ORB_ostream& s) {
        s << Date(780250463) << Location("/usr/lib") << Location() << path
          << VersionNumber("1.2.3");
    });
    Date d;
    // The second location starts with a value of its own to show that the empty one, sent third,
    // overwrites it with ".".
    Location loc, dot("/x");
    PathName back;
    VersionNumber v;
    r->stream >> d >> loc >> dot >> back >> v;
    ASSERT_EQ(r->stream.errorFlags(), 0);
    EXPECT_EQ(d.seconds(), 780250463);
    EXPECT_EQ(loc, "/usr/lib");
    EXPECT_EQ(dot, ".");
    EXPECT_EQ(back.dir(), "c:/dir");
    // Only the last dot splits off the extension, so "file.tar.gz" has the base "file.tar".
    EXPECT_EQ(back.base(), "file.tar");
    EXPECT_EQ(back.ext(), "gz");
    EXPECT_STREQ(back.fullName(), path.fullName());
    EXPECT_EQ(v.text(), "1.2.3");
}

TEST(FoundationStreams, EmptyLocationReadsAsDot) {
    RecordReader r(record(words({0})));
    Location loc("/somewhere");
    r.stream >> loc;
    EXPECT_EQ(r.stream.errorFlags(), 0);
    EXPECT_EQ(loc, ".");
}

TEST(FoundationStreams, PathNameWireFormAndFailedRead) {
    DatagramStream s(64, XdrEngine::Encode);
    s << PathName("/a/b.c");
    // Directory, base and extension go out as three counted strings, "/a", "b" and "c", each
    // padded to four bytes. The slash and the dot that join them are not sent.
    EXPECT_EQ(s.written(), words({2, 0x2F610000, 1, 0x62000000, 1, 0x63000000}));

    // The extension is missing: nothing of the path changes.
    RecordReader r(record(words({1, 0x2F000000, 1, 0x62000000})));
    PathName p("x/y.z");
    r.stream >> p;
    EXPECT_EQ(r.stream.errorFlags(), ORB_streamBase::failbit);
    EXPECT_STREQ(p.fullName(), "x/y.z");
}

TEST(FoundationStreams, VersionNumberIsNormalised) {
    // The five bytes are " 1 .2", and the version number drops the blanks when it is read.
    RecordReader r(record(words({5, 0x2031202E, 0x32000000})));
    VersionNumber v("9");
    r.stream >> v;
    EXPECT_EQ(r.stream.errorFlags(), 0);
    EXPECT_EQ(v.text(), "1.2");
    VersionNumber kept("9");
    // Nothing is left in the record, so the failed read keeps the old version.
    r.stream >> kept;
    EXPECT_EQ(kept.text(), "9");
}

} // namespace
