// The segmented sequence: chunk growth, copies, index errors, and its reader
// and writer on the broker streams.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/String.h"
#include "orb/ORB_Sequence.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

// Lists each chunk as {first index, size}, in chain order. The size is the room in the chunk, not
// the number of elements in use, so {8, 8} may hold a single element.
template <class T> std::vector<std::pair<int, int>> chunksOf(const ORB_Sequence<T>& seq) {
    std::vector<std::pair<int, int>> chunks;
    for (auto* c = seq.first; c != nullptr; c = c->next)
        chunks.emplace_back(c->firstIndex, c->size);
    return chunks;
}

using Chunks = std::vector<std::pair<int, int>>;

// Builds 0, 1, ... n-1 by appending: writing at index count with the grow flag set raises the
// count by one, which gives the next index. A copy would fold the chunks into one, so tests that
// expect several chunks rely on the result being returned without copying.
ORB_Sequence<int> filled(int n) {
    ORB_Sequence<int> seq;
    for (int i = 0; i < n; ++i)
        seq.at(seq.count, 1) = i;
    return seq;
}

TEST(ORB_Sequence, AppendingMakesChunksOfFourFourEightSixteen) {
    ORB_Sequence<int> seq(0);
    EXPECT_EQ(seq.first, nullptr);
    EXPECT_EQ(seq.count, 0);
    seq.at(0, 1) = 0;
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 4}}));
    EXPECT_EQ(seq.count, 1);
    for (int i = 1; i < 4; ++i)
        seq.at(seq.count, 1) = i;
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 4}}));
    seq.at(seq.count, 1) = 4;
    // A full sequence grows by as many elements as it holds: the fifth element adds a chunk of 4,
    // the ninth one of 8 and the seventeenth one of 16. Only the first chunk, made at count 0, has
    // a size not taken from the count.
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 4}, {4, 4}}));
    for (int i = 5; i < 9; ++i)
        seq.at(seq.count, 1) = i;
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 4}, {4, 4}, {8, 8}}));
    for (int i = 9; i < 17; ++i)
        seq.at(seq.count, 1) = i;
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 4}, {4, 4}, {8, 8}, {16, 16}}));
    EXPECT_EQ(seq.count, 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(seq.at(i, 0), i);
}

TEST(ORB_Sequence, ElementsNeverMoveWhileTheSequenceGrows) {
    ORB_Sequence<int> seq;
    // Growth links new chunks behind the old ones instead of moving elements, so this pointer
    // stays valid while 100 elements fill chunks of 4, 4, 8, 16, 32 and 64.
    int* firstElement = &seq.at(0, 1);
    for (int i = 1; i < 100; ++i)
        seq.at(seq.count, 1) = i;
    EXPECT_EQ(&seq.at(0, 0), firstElement);
}

TEST(ORB_Sequence, AnIndexInsideTheChunksRaisesTheCount) {
    // The constructor's number reserves room only; the count stays 0 until an element is touched.
    ORB_Sequence<String> seq(6);
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 6}}));
    EXPECT_EQ(seq.count, 0);
    EXPECT_EQ(seq.at(3, 0), "");
    // Asking for index 3 made the count 4 even though the grow flag was 0. The flag governs new
    // chunks, not the count, so a plain read through at() can lengthen a sequence.
    EXPECT_EQ(seq.count, 4);
    seq.at(1, 1) = "b";
    EXPECT_EQ(seq.count, 4);
}

// Elements at or beyond the count are handed out by at() and may be sent, so
// a number there must read 0, in the first chunk and in a grown one.
TEST(ORB_Sequence, ElementsNotYetWrittenAreZero) {
    ORB_Sequence<int> seq;
    EXPECT_EQ(seq.at(0, 1), 0);
    EXPECT_EQ(seq.at(3, 0), 0);
    EXPECT_EQ(seq.count, 4);
    seq.at(4, 1) = 4;
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 4}, {4, 4}}));
    // Index 7 is the last place in the second chunk, never written; reading it also raises the
    // count from 5 to 8.
    EXPECT_EQ(seq.at(7, 0), 0);
    EXPECT_EQ(seq.count, 8);
    ORB_Sequence<int> reserved(3);
    EXPECT_EQ(reserved.at(2, 0), 0);
}

TEST(ORB_Sequence, CopiesAndAssignmentsHaveOneChunkOfTheCount) {
    ORB_Sequence<int> ten = filled(10);
    EXPECT_EQ(chunksOf(ten), (Chunks{{0, 4}, {4, 4}, {8, 8}}));
    ORB_Sequence<int> copy(ten);
    // Only the ten elements in use are copied, so the copy has room for 10 where the source has
    // room for 16.
    EXPECT_EQ(chunksOf(copy), (Chunks{{0, 10}}));
    ORB_Sequence<int> assigned(3);
    assigned = ten;
    EXPECT_EQ(chunksOf(assigned), (Chunks{{0, 10}}));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(copy.at(i), i);
        EXPECT_EQ(assigned.at(i), i);
    }
    // Self-assignment: the old chunk may not be given up before its elements have been copied, or
    // the source would be gone.
    ORB_Sequence<int>& same = assigned;
    assigned = same;
    EXPECT_EQ(chunksOf(assigned), (Chunks{{0, 10}}));
    EXPECT_EQ(assigned.count, 10);

    ORB_Sequence<int> empty = ORB_Sequence<int>(filled(0));
    EXPECT_EQ(empty.first, nullptr);

    const int values[] = {5, 6, 7};
    ORB_Sequence<int> fromArray(values, 3);
    EXPECT_EQ(chunksOf(fromArray), (Chunks{{0, 3}}));
    fromArray.assign(nullptr, 0);
    EXPECT_EQ(fromArray.first, nullptr);
    EXPECT_EQ(fromArray.count, 0);
}

TEST(ORB_Sequence, StringElementsShareTheirBuffers) {
    String text("shared");
    ORB_Sequence<String> seq(&text, 1);
    // Comparing buffer addresses, not text, shows that copying a String element shares its
    // characters, here and again in a copy of the sequence.
    EXPECT_EQ(seq.at(0).buffer(), text.buffer());
    ORB_Sequence<String> copy(seq);
    EXPECT_EQ(copy.at(0).buffer(), text.buffer());
}

TEST(ORB_Sequence, AppendFollowsTheLastElementInUse) {
    ORB_Sequence<int> a = filled(3), b = filled(2);
    a.append(b);
    EXPECT_EQ(a.count, 5);
    // The appended elements start at index 3, right after the last one in use, although the first
    // chunk still had a free place there and ended at index 4.
    EXPECT_EQ(a.at(3), 0);
    EXPECT_EQ(a.at(4), 1);
    // Appending a sequence to itself must stop at the count it had at the start, 5. The result is
    // 0 1 2 0 1 0 1 2 0 1, so index 9 holds 1.
    a.append(a);
    EXPECT_EQ(a.count, 10);
    EXPECT_EQ(a.at(9), 1);
}

struct Tracked {
    // Goes up with every construction, copies included, and down with every destruction;
    // assignment leaves it alone. It returns to 0 only if each element was destroyed exactly once.
    static int live;
    Tracked() { ++live; }
    Tracked(const Tracked&) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
};
int Tracked::live = 0;

// Tracked elements travel as one int so that the reader can be watched.
ORB_istream& operator>>(ORB_istream& s, Tracked&) {
    int ignored;
    return s >> ignored;
}

TEST(ORB_Sequence, ClearDestroysEveryElementOfEveryChunk) {
    {
        ORB_Sequence<Tracked> seq;
        for (int i = 0; i < 5; ++i)
            seq.at(seq.count, 1);
        // Five elements in use need two chunks of 4, and a chunk constructs all its places, so
        // eight objects are alive.
        EXPECT_EQ(Tracked::live, 8);
        seq.clear();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_EQ(seq.first, nullptr);
        // The cursor has to be reset together with the chain, or it would still point to a freed
        // chunk.
        EXPECT_EQ(seq.cursor, nullptr);
        // A cleared sequence can be filled again. The chunk made here is left to the destructor,
        // which the last check covers.
        seq.at(0, 1);
    }
    EXPECT_EQ(Tracked::live, 0);
}

using ORB_SequenceDeathTest = ::testing::Test;

TEST_F(ORB_SequenceDeathTest, AccessOutsideTheChunksIsTheFatalIndexError) {
    // EXPECT_DEATH matches a regular expression against the error output, hence the escaped
    // brackets.
    const char* const indexError = "\\[INDEXRANGE\\] Index out of range in FlexibleArray";
    // Index 4 is one past the only chunk, and without the grow flag no chunk is added.
    EXPECT_DEATH(
        {
            ORB_Sequence<int> seq = filled(4);
            seq.at(4, 0);
        },
        indexError);
    // The grow flag does not help a negative index.
    EXPECT_DEATH(
        {
            ORB_Sequence<int> seq = filled(4);
            seq.at(-1, 1);
        },
        indexError);
    EXPECT_DEATH(
        {
            // Growth adds one chunk of the count: index 8 lies beyond it.
            ORB_Sequence<int> seq = filled(4);
            seq.at(8, 1);
        },
        indexError);
    // Through a const sequence the count cannot be raised, so index 0 is refused while the count
    // is 0, even though a chunk of 4 is there.
    EXPECT_DEATH(
        {
            const ORB_Sequence<int> seq(4);
            seq.at(0);
        },
        indexError);
}

TEST(ORB_SequenceStreams, WriterSendsTheCountThenTheElementsInUse) {
    // Chunks of 4, 4 and 8: the six elements beyond the count stay home.
    ORB_Sequence<int> written = filled(10);
    DatagramStream s(128, XdrEngine::Encode);
    s << written;
    EXPECT_EQ(s.written(), words({10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    DatagramStream empty(16, XdrEngine::Encode);
    empty << ORB_Sequence<String>(0);
    EXPECT_EQ(empty.written(), words({0}));

    DatagramStream strings(64, XdrEngine::Encode);
    const String texts[] = {"ab", ""};
    strings << ORB_Sequence<String>(texts, 2);
    // "ab" takes a length word and one padded word; the empty string is its length word 0 alone.
    EXPECT_EQ(strings.written(), words({2, 2, 0x61620000, 0}));
}

TEST(ORB_SequenceStreams, ReaderReplacesTheSequenceOnlyWhenReadWhole) {
    RecordReader ok(record(words({3, 1, 0x61000000, 2, 0x62630000, 0})));
    ORB_Sequence<String> seq = ORB_Sequence<String>(nullptr, 0);
    seq.at(0, 1) = "old";
    ok.stream >> seq;
    ASSERT_EQ(ok.stream.errorFlags(), 0);
    ASSERT_EQ(seq.count, 3);
    // The count is known before the elements, so the reader makes one chunk of exactly that size
    // instead of growing in steps.
    EXPECT_EQ(chunksOf(seq), (Chunks{{0, 3}}));
    EXPECT_EQ(seq.at(0), "a");
    EXPECT_EQ(seq.at(1), "bc");
    EXPECT_EQ(seq.at(2), "");

    // The third element is cut short.
    RecordReader bad(record(words({3, 1, 0x61000000, 1, 0x62000000, 7})));
    bad.stream >> seq;
    EXPECT_EQ(bad.stream.errorFlags(), ORB_streamBase::failbit);
    ASSERT_EQ(seq.count, 3);
    // The second string of the bad record was "b"; finding "bc" shows that the elements already
    // read did not reach the sequence.
    EXPECT_EQ(seq.at(1), "bc");
}

TEST(ORB_SequenceStreams, ZeroCountEmptiesWithoutAChunk) {
    RecordReader r(record(words({0})));
    // Six elements occupy two chunks, and a count of 0 on the wire has to release both.
    ORB_Sequence<int> seq = filled(6);
    r.stream >> seq;
    EXPECT_EQ(r.stream.errorFlags(), 0);
    EXPECT_EQ(seq.count, 0);
    EXPECT_EQ(seq.first, nullptr);
}

TEST(ORB_SequenceStreams, ImpossibleCountsFailBeforeAnythingIsAllocated) {
    // 0xFFFFFFFF reads as -1. Each element takes at least one word and two words follow the count,
    // so 3 is the smallest count that cannot fit.
    struct Case {
        const char* name;
        uint32_t count;
    } cases[] = {{"negative", 0xFFFFFFFF}, {"more than the record holds", 3}, {"huge", 0x7FFFFFFF}};
    for (const Case& c : cases) {
        RecordReader r(record(words({c.count, 1, 2})));
        ORB_Sequence<Tracked> seq;
        // Gives the sequence one element, and so a chunk of four live objects, that must survive
        // the refused read.
        seq.at(0, 1);
        int before = Tracked::live;
        r.stream >> seq;
        EXPECT_EQ(r.stream.errorFlags(), ORB_streamBase::failbit) << c.name;
        EXPECT_EQ(Tracked::live, before) << c.name;
        EXPECT_EQ(seq.count, 1) << c.name;
    }
}

} // namespace
