// Marshalling cost of the broker streams: a sequence of 10,000 object
// identifiers and one of 10,000 strings through a memory record stream,
// against a plain loop of the system's XDR library over a fixed memory
// buffer with the same data. The plain loop is the floor: it has no record
// marking, no growable buffer and no sequence container.
#include <benchmark/benchmark.h>

#include "bench/PlainXdr.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orb/MemRecStream.h"
#include "orb/OBID.h"
#include "orb/ORB_Sequence.h"

namespace {

// Four benchmarks encode or decode the same two lists, identifiers first and texts second, so the
// broker's figures can be set beside the plain ones. data() builds the broker's sequences once,
// and plainData() derives from them the structures and character pointers that the XDR routines
// take; both exist before a timing loop starts. The decoding pair encode their input outside the
// loop and check the counts that come back, so a short read cannot pass for a fast one.
constexpr int elementCount = 10000;

// Data picks a name with i % 8, so that modulus must follow the number of entries. XDR pads
// strings to multiples of four bytes: "Node" takes 4 after its length word, "PropertyValue" with
// 13 characters takes 16.
const char* const classNames[] = {"Node",      "Connector",   "ConnectedNode", "Segment",
                                  "CompLabel", "CompItemRef", "PropertyValue", "Graph"};

struct Data {
    ORB_Sequence<OBID> ids;
    ORB_Sequence<String> texts;
    Data() {
        for (int i = 0; i < elementCount; ++i) {
            OBID& id = ids.at(i, 1);
            id.counter = 0x12340000u + i;
            id.hostId = 0x7F000001u;
            id.time = 780250463;
            id.className = classNames[i % 8];
            id.user1 = 0x00020001u;
            id.user2 = i;
            // The longest text, with i * 7 = 69993, has 31 characters, so 40 bytes hold it and its
            // terminator.
            char text[40];
            std::snprintf(text, sizeof text, "label text %d of the diagram", i * 7);
            texts.at(i, 1) = text;
        }
    }
};

const Data& data() {
    static const Data d;
    return d;
}

bool plainEncode(XDR* x, std::vector<PlainId>& ids, std::vector<char*>& texts) {
    int n = static_cast<int>(ids.size());
    if (!xdr_int(x, &n))
        return false;
    for (PlainId& id : ids)
        if (!xdrPlainId(x, id))
            return false;
    n = static_cast<int>(texts.size());
    if (!xdr_int(x, &n))
        return false;
    for (char*& t : texts)
        if (!xdr_string(x, &t, ~0u))
            return false;
    return true;
}

struct PlainData {
    std::vector<std::string> names, strings;
    std::vector<PlainId> ids;
    std::vector<char*> texts;
    PlainData() {
        const Data& d = data();
        // The second loop stores pointers into these strings, so neither vector may reallocate
        // afterwards: a short std::string usually keeps its characters inside the object, and
        // moving it would leave the pointer dangling. Hence the reserve, and pointers taken only
        // once both vectors are full.
        names.reserve(elementCount);
        strings.reserve(elementCount);
        for (int i = 0; i < elementCount; ++i) {
            const OBID& id = d.ids.at(i);
            names.emplace_back(id.className.chars());
            strings.emplace_back(d.texts.at(i).chars());
        }
        for (int i = 0; i < elementCount; ++i) {
            const OBID& id = d.ids.at(i);
            ids.push_back({id.counter, id.hostId, id.time, names[i].data(), id.user1, id.user2});
            texts.push_back(strings[i].data());
        }
    }
};

PlainData& plainData() {
    static PlainData d;
    return d;
}

// An XDR memory stream cannot grow, and encoding fails when it is full. A text needs at most 36
// bytes (4 for the length, 31 characters padded to 32), so the texts use up to 360,000 of these
// 1,048,576 bytes.
constexpr u_int plainBufferSize = 1 << 20;

void BM_BrokerMarshal(benchmark::State& state) {
    const Data& d = data();
    MemRecStream s(0);
    for (auto _ : state) {
        s.reset(0);
        s << d.ids << d.texts;
        s.endRecord();
        benchmark::DoNotOptimize(s.unreadCount());
        s.reset(2);
    }
}
BENCHMARK(BM_BrokerMarshal);

void BM_PlainXdrMarshal(benchmark::State& state) {
    PlainData& p = plainData();
    std::vector<char> buffer(plainBufferSize);
    for (auto _ : state) {
        XDR x;
        xdrmem_create(&x, buffer.data(), plainBufferSize, XDR_ENCODE);
        if (!plainEncode(&x, p.ids, p.texts))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(xdr_getpos(&x));
        xdr_destroy(&x);
    }
}
BENCHMARK(BM_PlainXdrMarshal);

void BM_BrokerUnmarshal(benchmark::State& state) {
    const Data& d = data();
    MemRecStream out(0);
    out << d.ids << d.texts;
    out.endRecord();
    std::vector<char> bytes(out.unreadBytes(), out.unreadBytes() + out.unreadCount());
    MemRecStream in(1);
    for (auto _ : state) {
        in.reset(1);
        in.writeFragment(bytes.data(), static_cast<int>(bytes.size()));
        in.beginRecord();
        ORB_Sequence<OBID> ids;
        ORB_Sequence<String> texts;
        in >> ids >> texts;
        if (in.failed() || ids.count != elementCount || texts.count != elementCount)
            state.SkipWithError("decode failed");
        in.reset(2);
    }
}
BENCHMARK(BM_BrokerUnmarshal);

void BM_PlainXdrUnmarshal(benchmark::State& state) {
    PlainData& p = plainData();
    std::vector<char> buffer(plainBufferSize);
    XDR enc;
    xdrmem_create(&enc, buffer.data(), plainBufferSize, XDR_ENCODE);
    plainEncode(&enc, p.ids, p.texts);
    xdr_destroy(&enc);
    for (auto _ : state) {
        XDR x;
        xdrmem_create(&x, buffer.data(), plainBufferSize, XDR_DECODE);
        int n = 0;
        bool ok = xdr_int(&x, &n) && n == elementCount;
        std::vector<PlainId> ids(ok ? n : 0);
        for (PlainId& id : ids) {
            // When decoding, xdr_string allocates only if the pointer is null and otherwise writes
            // through it. Null also lets the free below pass over entries that a failed decode
            // never reached.
            id.className = nullptr;
            ok = ok && xdrPlainId(&x, id);
        }
        ok = ok && xdr_int(&x, &n) && n == elementCount;
        std::vector<char*> texts(ok ? n : 0, nullptr);
        for (char*& t : texts)
            ok = ok && xdr_string(&x, &t, ~0u);
        if (!ok)
            state.SkipWithError("decode failed");
        // Freeing is part of the timing here, just as the broker's sequences are destroyed within
        // each iteration.
        for (PlainId& id : ids)
            std::free(id.className);
        for (char* t : texts)
            std::free(t);
        xdr_destroy(&x);
    }
}
BENCHMARK(BM_PlainXdrUnmarshal);

} // namespace
