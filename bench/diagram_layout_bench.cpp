// The print road of the diagram components: one load of a synthetic diagram
// through the in-process seam into the test collection, its layout and one
// refresh, for 1,000, 3,000 and 10,000 components. Half are nodes with a
// name each, half connectors of two segments with a segment label each;
// each connector joins two neighbouring nodes. Taking the collection down
// is not timed. The cost should grow linearly with the components.
#include <benchmark/benchmark.h>

#include "bench/InProcessReply.h"
#include "repository/Graph.h"
#include "tests/diagram/DiagramBuilder.h"
#include "tests/diagram/TestCollection.h"

namespace {

using namespace diagramBuilder;

void registerBenchFacts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerTestFacts();
    addNodeFact("b_box", compNode, 100, 50, 2, 0, 0, {{"name", 1, 1, 1, 0, "cl"}});
    auto* line = new CompFact;
    line->type = "b_line";
    line->kind = compConnector;
    line->addLabelFact(labelFactOf({"name", 2, 1, 1, 1, "de"}));
    CompKnowledgeDB::theInstance().addFact("b_line", line);
}

Bytes diagramOf(int components) {
    Records r;
    const int nodes = components / 2;
    std::vector<OBID> ids;
    for (int i = 0; i < nodes; ++i) {
        const float x = 150.0f * static_cast<float>(i % 100), y = 100.0f * static_cast<float>(i / 100);
        ids.push_back(r.node("b_box", x, y, 100, 50));
        r.label(ids.back(), "name", "Node");
    }
    for (int i = 0; i < components - nodes; ++i) {
        const int from = i % nodes, to = (i + 1) % nodes;
        const std::vector<OBID> s = r.connector("b_line", ids[static_cast<size_t>(from)], ids[static_cast<size_t>(to)],
                                                {{50, 25}, {75, 80}}, {200, 25});
        r.label(s[0], "name", "flow");
    }
    return r.reply();
}

void printRoad(benchmark::State& state) {
    static BenchBroker broker;
    registerBenchFacts();
    const int components = static_cast<int>(state.range(0));
    serveReply(diagramOf(components));
    DrawingAttributes attributes;
    for (auto _ : state) {
        auto* collection = new TestCollection(attributes);
        if (collection->load(Graph(makeId("Graph", 90))) != 0)
            state.SkipWithError("load failed");
        collection->layoutAll();
        collection->refresh();
        state.PauseTiming();
        delete collection;
        broker.handler.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * components);
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * components),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(printRoad)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
