// The holders the stubs choose for each declared type, as the argument bytes
// show them, the enumeration results that survive a failed read, and the
// handles that sequences of handles hold and let go.
#include "tests/repository/ProbeImages.h"

#include <algorithm>
#include <functional>

#include "repository/Controlled.h"
#include "repository/Item.h"
#include "repository/RoleRight.h"
#include "tests/fixtures/Probe.h"

namespace {

using Holders = RepositoryTest;

// One stub call and the tail its request must have. The call gets a Probe identifier that leads to
// the case's own server, and returns the stub's int result.
struct ArgumentCase {
    const char* name;
    std::function<int(const OBID&)> call;
    uint32_t index;
    const char* interface;
    Bytes arguments;
};

TEST_F(Holders, ArgumentBytesOfEachDeclaredType) {
    // Plain char is signed on x86-64, so 233 becomes 233 - 256 = -23, which widens to 0xFFFFFFE9.
    // A character below 128 such as '/' keeps its value, 0x2F.
    const ArgumentCase cases[] = {
        {"a character beyond 127 is widened with its sign",
         [](const OBID& id) { return Probe(id)->separate(static_cast<char>(233)); }, 11, "Probe",
         words({0xFFFFFFE9})},
        {"a plain character", [](const OBID& id) { return Probe(id)->separate('/'); }, 11, "Probe",
         words({0x0000002F})},
        {"an enumeration is an int",
         [](const OBID& id) {
             // Only the class name is changed. The rest of the identifier, with the number the
             // server is registered under, stays, so the call reaches the same server.
             OBID controlled = id;
             controlled.className = "Controlled";
             return Controlled(controlled)->supports(Controlled::unfreezeAction);
         },
         2, "Controlled", words({0x00000100})},
        {"two nil handles in a sequence",
         [](const OBID& id) {
             ORB_Sequence<RepositoryObject> two(2);
             // The count is set by hand and both elements are left as default handles. Each goes
             // out as 24 zero bytes, 48 in all.
             two.count = 2;
             return Probe(id)->gather(two);
         },
         12, "Probe", words({0x00000002}) + Bytes(48, 0)},
    };
    uint32_t counter = 1;
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        serve(server, 0x00050001 + counter);
        server.then(answerOk(resultBytes(words({3}))));
        EXPECT_EQ(c.call(makeId("Probe", counter, 0x00050001 + counter)), 3);
        ++counter;
        ASSERT_EQ(server.calls.size(), 1u);
        // Only the end of the request is compared: the index, the interface name and then the
        // arguments, which travel as a record wrapped in an opaque.
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                             words({c.index}) + xdrString(c.interface) + xdrOpaque(record(c.arguments))));
    }
    EXPECT_TRUE(posted().empty());
}

// A result holder of an enumeration over a preset value: a long read into
// it, and a read that fails.
template <class E> void expectTheEnumerationResult(E preset, E read) {
    E value = preset;
    ORB_Arg<E> holder(2);
    holder.value = &value;
    // Two bytes cannot fill the four of an XDR integer, so the read fails. The same holder then
    // reads a complete word, which shows that the failure left it usable.
    DatagramStream cut(Bytes{0, 0});
    holder.unmarshal(cut);
    EXPECT_TRUE(cut.failed());
    EXPECT_EQ(value, preset);
    DatagramStream whole(words({static_cast<uint32_t>(read)}));
    holder.unmarshal(whole);
    EXPECT_FALSE(whole.failed());
    EXPECT_EQ(value, read);
}

TEST_F(Holders, AnEnumerationResultKeepsItsPresetWhenTheReadFails) {
    expectTheEnumerationResult(RoleRight::undefined, RoleRight::prohibited);
    expectTheEnumerationResult(Item::scopeFile, Item::scopePhaseRef);
}

using HandleSequences = RepositoryTest;

TEST_F(HandleSequences, ClearLetsGoOfEveryHandleInEveryChunk) {
    std::vector<OBID> ids;
    ORB_Sequence<RepositoryObject> seq(0);
    for (int i = 0; i < 5; ++i) {
        ids.push_back(makeId("Version", 10 + i));
        // The temporary handle is gone after the statement, so from then on the sequence alone
        // keeps the proxy alive and cached.
        seq.at(i, 1) = RepositoryObject(ids.back());
    }
    ASSERT_NE(seq.first->next, nullptr);
    ASSERT_EQ(seq.first->next->size, 4);
    // Beyond the count, in the second chunk.
    ids.push_back(makeId("Version", 20));
    // A clear that stopped at the count would miss this slot, and the proxy of Version 20 would
    // stay cached.
    seq.first->next->elements[3] = RepositoryObject(ids.back());
    ASSERT_EQ(seq.count, 5);
    for (const OBID& id : ids)
        ASSERT_NE(findCachedProxy(id), nullptr);
    seq.clear();
    EXPECT_EQ(seq.count, 0);
    EXPECT_EQ(seq.first, nullptr);
    for (const OBID& id : ids)
        EXPECT_EQ(findCachedProxy(id), nullptr) << id.counter;
}

TEST_F(HandleSequences, AFailedReadKeepsTheSequenceAndDropsWhatOnlyItsTemporaryHeld) {
    const OBID before = makeId("Version", 1), alone = makeId("Version", 2),
               shared = makeId("Version", 3), cut = makeId("Version", 4);
    ORB_Sequence<RepositoryObject> seq(0);
    seq.at(0, 1) = RepositoryObject(before);
    RepositoryObject held(shared);
    const Bytes cutId = xdrId(cut);
    // The count promises three handles. Two are complete, each an identifier followed by an empty
    // image (the word 0); the third ends after 8 of its 24 bytes.
    DatagramStream in(words({3}) + xdrId(alone) + words({0}) + xdrId(shared) + words({0}) +
                      Bytes(cutId.begin(), cutId.begin() + 8));
    in.setPacking(1, 1);
    in >> seq;
    EXPECT_TRUE(in.failed());
    ASSERT_EQ(seq.count, 1);
    EXPECT_EQ(seq.at(0, 0).proxy()->obid(), before);
    EXPECT_EQ(findCachedProxy(alone), nullptr);
    EXPECT_EQ(findCachedProxy(shared), static_cast<ORB_proxy*>(held.proxy()));
    // The reference taken while reading has been given back, and only held still counts.
    EXPECT_EQ(held.proxy()->referenceCount(), 1);
    EXPECT_EQ(findCachedProxy(cut), nullptr);
}

} // namespace
