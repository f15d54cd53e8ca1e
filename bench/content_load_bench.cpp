// The load of a whole diagram into its content: one loadGraph call answered
// through the in-process seam with reply bytes made once, its decoding, and
// the building and linking of the content objects. A diagram of 10,000 parts
// (1,500 nodes, 1,500 connectors of two segments each, a label on every node
// and connector, 500 item references, 500 properties) and the same at four
// times the size show whether the load grows linearly. The decoding of the
// same reply alone is measured beside it, and the floor of that: a plain loop
// of the system's XDR library over the same result bytes in memory, into flat
// structures, with no proxies, no sequences and no record stream.
#include <benchmark/benchmark.h>

#include "bench/PlainXdr.h"

#include <cstdlib>
#include <cstring>

#include "bench/InProcessReply.h"
#include "content/FIGraph.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;

const OBID graphId = makeId("Graph", 1);

int partsOf(int scale) {
    return 10000 * scale;
}

// Connectors between neighbouring nodes, two segments on each (the second
// names the first as its previous, so that no two images name each other),
// labels on every node and connector, references in the first node labels,
// every second one qualified by the one before, properties on nodes.
Bytes replyResults(int scale) {
    const int nodeCount = 1500 * scale, connectorCount = 1500 * scale, refCount = 500 * scale,
              propertyCount = 500 * scale;
    uint32_t counter = 100;
    std::vector<Element> nodes, connectors, segments, labels, refs, properties;
    for (int i = 0; i < nodeCount; ++i)
        nodes.push_back({makeId("Node", counter++), nodeImage("N", graphId, 10.0f * i, 20.25f, 100, 50)});
    for (int i = 0; i < connectorCount; ++i)
        connectors.push_back({makeId("Connector", counter++),
                              connectorImage("C", graphId, 1.5f, 200, 45, nodes[(i + 1) % nodeCount].first,
                                             nodes[i].first)});
    for (int i = 0; i < connectorCount; ++i) {
        const OBID first = makeId("Segment", counter++);
        segments.push_back({first, segmentImage("S", graphId, 110.5f, 45, connectors[i].first, OBID(), OBID())});
        segments.push_back({makeId("Segment", counter++),
                            segmentImage("S", graphId, 150, 45, connectors[i].first, first, OBID())});
    }
    for (const auto* owners : {&nodes, &connectors})
        for (const Element& owner : *owners)
            labels.push_back({makeId("CompLabel", counter++), labelImage("L", graphId, "Customer", owner.first)});
    for (int i = 0; i < refCount; ++i) {
        const OBID qualifying = i % 2 ? refs.back().first : OBID();
        refs.push_back({makeId("CompItemRef", counter++),
                        itemRefImage("Customer", graphId, 3, nodes[i].first, labels[i].first, OBID(), qualifying)});
    }
    for (int i = 0; i < propertyCount; ++i)
        properties.push_back({makeId("PropertyValue", counter++), propertyValueImage("author", "ann", nodes[i].first)});
    return words({1}) + references(nodes) + references(connectors) + words({0}) + references(segments) +
           references(labels) + references(refs) + references(properties);
}

void finish(benchmark::State& state, int parts) {
    ORB_admin::destroyInstance();
    ORB_admin::instance().bindFactories();
    state.counters["parts"] = parts;
    state.counters["time/part"] =
        benchmark::Counter(parts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadContent(benchmark::State& state) {
    static BenchBroker broker;
    const int scale = static_cast<int>(state.range(0));
    serveReply(replyResults(scale));
    for (auto _ : state) {
        auto* graph = new FIGraph;
        if (graph->load(Graph(graphId)) != 0 || graph->components.count() != 6000 * scale ||
            broker.handler.count() != 0)
            state.SkipWithError("the load failed");
        // The content goes untimed, so that every round loads anew.
        state.PauseTiming();
        delete graph;
        state.ResumeTiming();
    }
    finish(state, partsOf(scale));
}
BENCHMARK(BM_LoadContent)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The same reply only decoded into the seven sequences.
void BM_DecodeReplyAlone(benchmark::State& state) {
    static BenchBroker broker;
    const int scale = static_cast<int>(state.range(0));
    serveReply(replyResults(scale));
    {
        Graph graph(graphId);
        for (auto _ : state) {
            auto* loaded = new GraphSequences;
            if (loaded->load(graph.proxy()) != 1)
                state.SkipWithError("the load failed");
            state.PauseTiming();
            delete loaded;
            state.ResumeTiming();
        }
    }
    finish(state, partsOf(scale));
}
BENCHMARK(BM_DecodeReplyAlone)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The plain form of a part: its identifier and the fields of its image's
// sections in order, by kind.
struct PlainPart {
    PlainId id;
    PlainId ids[10];
    char* strings[4];
    float floats[4];
    int ints[3];
};

// The fields of each section the reply's images hold: s string, o
// identifier, f float, i int.
struct SectionLayout {
    const char* tag;
    const char* fields;
};
constexpr SectionLayout layouts[] = {
    {"RepositoryObject", "so"}, {"PropertyObject", ""},   {"DiagramPart", "ooo"},
    {"Component", "s"},         {"GraphComponent", ""},   {"Node", "ffff"},
    {"ConnectedNode", "ffffo"}, {"Connector", "fffoo"},   {"Segment", "ffooo"},
    {"CompLabel", "sso"},       {"CompItemRef", "iisisooooo"}, {"PropertyValue", "sso"},
};

bool plainId(XDR* x, PlainId& id) {
    id.className = nullptr;
    return xdrPlainId(x, id);
}

// One image: its records up to the image's end, each a tag and the fields
// of its layout.
bool plainImage(XDR* x, PlainPart& part) {
    u_int length = 0;
    if (!xdr_u_int(x, &length))
        return false;
    const u_int end = xdr_getpos(x) + ((length + 3) & ~3u);
    int ids = 0, strings = 0, floats = 0, ints = 0;
    while (xdr_getpos(x) < end) {
        u_int mark = 0;
        char tag[40];
        char* tagText = tag;
        if (!xdr_u_int(x, &mark) || !xdr_string(x, &tagText, sizeof tag - 1))
            return false;
        const SectionLayout* layout = nullptr;
        for (const SectionLayout& l : layouts)
            if (std::strcmp(l.tag, tag) == 0)
                layout = &l;
        if (layout == nullptr)
            return false;
        for (const char* f = layout->fields; *f; ++f) {
            bool ok = false;
            switch (*f) {
            case 's':
                part.strings[strings] = nullptr;
                ok = strings < 4 && xdr_string(x, &part.strings[strings++], ~0u);
                break;
            case 'o':
                ok = ids < 10 && plainId(x, part.ids[ids++]);
                break;
            case 'f':
                ok = floats < 4 && xdr_float(x, &part.floats[floats++]);
                break;
            default:
                ok = ints < 3 && xdr_int(x, &part.ints[ints++]);
            }
            if (!ok)
                return false;
        }
    }
    return xdr_getpos(x) == end;
}

void freeId(PlainId& id) {
    std::free(id.className);
    id.className = nullptr;
}

void freePart(PlainPart& part) {
    freeId(part.id);
    for (PlainId& id : part.ids)
        freeId(id);
    for (char*& s : part.strings) {
        std::free(s);
        s = nullptr;
    }
}

void BM_PlainXdrDecode(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Bytes bytes = replyResults(scale);
    std::vector<std::vector<PlainPart>> sequences(7);
    for (auto _ : state) {
        XDR x;
        xdrmem_create(&x, reinterpret_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()),
                      XDR_DECODE);
        int result = 0;
        bool ok = xdr_int(&x, &result) && result == 1;
        for (std::vector<PlainPart>& parts : sequences) {
            u_int count = 0;
            ok = ok && xdr_u_int(&x, &count) && count <= bytes.size();
            parts.assign(ok ? count : 0, PlainPart{});
            for (PlainPart& part : parts)
                ok = ok && plainId(&x, part.id) && plainImage(&x, part);
        }
        if (!ok || xdr_getpos(&x) != bytes.size())
            state.SkipWithError("the decode failed");
        xdr_destroy(&x);
        state.PauseTiming();
        for (std::vector<PlainPart>& parts : sequences)
            for (PlainPart& part : parts)
                freePart(part);
        state.ResumeTiming();
    }
    state.counters["parts"] = partsOf(scale);
}
BENCHMARK(BM_PlainXdrDecode)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
