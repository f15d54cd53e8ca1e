// What the record engine hands its transport when one write may carry several
// send buffers' worth of fragments: the same bytes as one buffer at a time,
// in whole fragments, in fewer writes, and a write that fails stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orb/XdrRecordEngine.h"
#include "tests/orb/StreamTestSupport.h"

namespace {

// Keeps every write; the write numbered failAt (from 0) and all after it fail.
class WriteLog : public XdrRecordEngine::Transport {
public:
    int readFragment(void*, int) override { return -1; }
    int writeFragment(const void* bytes, int n) override {
        if (failAt >= 0 && static_cast<int>(writes.size()) >= failAt)
            return -1;
        const auto* b = static_cast<const uint8_t*>(bytes);
        writes.emplace_back(b, b + n);
        return n;
    }
    Bytes joined() const {
        Bytes all;
        for (const Bytes& w : writes)
            all.insert(all.end(), w.begin(), w.end());
        return all;
    }

    std::vector<Bytes> writes;
    int failAt = -1;
};

// One record: its words (every seventh put as an opaque of odd length, so
// that items straddle the buffers' ends), and whether it is sent at once.
struct RecordPlan {
    uint32_t words;
    bool sendNow;
};

bool encode(XdrRecordEngine& engine, const std::vector<RecordPlan>& plan) {
    static const uint8_t odd[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    bool good = true;
    uint32_t n = 0;
    for (const RecordPlan& r : plan) {
        for (uint32_t i = 0; i < r.words; ++i, ++n)
            good = (n % 7 == 6 ? engine.putOpaque(odd, sizeof odd) : engine.putUInt(0x01000000u + n)) &&
                   good;
        good = engine.endOfRecord(r.sendNow) && good;
    }
    return good;
}

// The fragments' lengths in the bytes, or -1 where a header claims more than
// is there.
std::vector<long> fragmentsOf(const Bytes& bytes) {
    std::vector<long> lengths;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const uint32_t h = readXdrWord(bytes.data() + at);
        const uint32_t length = h & ~XdrRecordEngine::lastFragment;
        at += 4;
        if (at + length > bytes.size()) {
            lengths.push_back(-1);
            return lengths;
        }
        lengths.push_back(length);
        at += length;
    }
    if (at != bytes.size())
        lengths.push_back(-1);
    return lengths;
}

TEST(RecordEngineWrites, SeveralBuffersAWriteSendTheSameFragmentsInWholePieces) {
    struct Case {
        const char* name;
        std::vector<RecordPlan> plan;
    };
    const Case cases[] = {
        {"a short record", {{10, true}}},
        {"one full buffer", {{999, true}}},
        {"one word past a buffer", {{1000, true}}},
        {"a long record", {{67000, true}}},
        {"records ended in the buffer, then a long one", {{5, false}, {7, false}, {9000, true}}},
        {"a long record ended in the buffer", {{5000, false}, {3, true}}},
        {"many records sent one by one", {{300, true}, {4000, true}, {1, true}, {20000, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLog single;
        XdrRecordEngine one(4000, 4000, single, XdrEngine::Encode);
        ASSERT_TRUE(encode(one, c.plan));
        const Bytes wire = single.joined();
        for (const long length : fragmentsOf(wire))
            ASSERT_TRUE(length >= 0 && length <= 3996) << length;
        for (const uint32_t slots : {2u, 3u, 16u}) {
            SCOPED_TRACE(slots);
            WriteLog log;
            XdrRecordEngine engine(4000, 4000, log, XdrEngine::Encode, slots);
            ASSERT_TRUE(encode(engine, c.plan));
            EXPECT_EQ(log.joined(), wire);
            size_t buffers = 0;
            for (const Bytes& w : single.writes)
                buffers += (w.size() + 3999) / 4000;
            EXPECT_LE(log.writes.size(), single.writes.size());
            EXPECT_GE(log.writes.size() * slots, buffers);
            for (const Bytes& w : log.writes) {
                EXPECT_LE(w.size(), slots * 4000u);
                const std::vector<long> lengths = fragmentsOf(w);
                EXPECT_TRUE(std::find(lengths.begin(), lengths.end(), -1) == lengths.end())
                    << "a write ends inside a fragment";
            }
            // A second use after a reset starts from the first buffer again.
            engine.reset(XdrEngine::Encode);
            log.writes.clear();
            ASSERT_TRUE(encode(engine, c.plan));
            EXPECT_EQ(log.joined(), wire);
        }
    }
}

// A long record whose first write fails: the record fails, and nothing after
// the failed write counts as sent.
TEST(RecordEngineWrites, AFailedWriteFailsTheRecord) {
    for (const int failAt : {0, 1, 3}) {
        SCOPED_TRACE(failAt);
        WriteLog log;
        log.failAt = failAt;
        XdrRecordEngine engine(4000, 4000, log, XdrEngine::Encode, 16);
        EXPECT_FALSE(encode(engine, {{67000, true}}));
        EXPECT_EQ(log.writes.size(), static_cast<size_t>(failAt));
        for (const Bytes& w : log.writes)
            EXPECT_EQ(w.size(), 16 * 4000u);
    }
}

} // namespace
