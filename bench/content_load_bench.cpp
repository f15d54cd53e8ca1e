// The load of a whole diagram into its content: one loadGraph call answered
// through the in-process seam with reply bytes made once, its decoding, and
// the building and linking of the content objects. A diagram of 10,000 parts
// (1,500 nodes, 1,500 connectors of two segments each, a label on every node
// and connector, 500 item references, 500 properties) and the same at four
// times the size show whether the load grows linearly. The decoding of the
// same reply alone is measured beside it.
#include <benchmark/benchmark.h>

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

} // namespace
