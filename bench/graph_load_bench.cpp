// Decoding the reply of one whole-graph load of 10,000 parts: 3,000 nodes,
// 2,500 connectors, 3,000 segments and 1,500 labels, each with its image, as
// a real diagram holds them. The reply bytes are made once and answered by a
// server in this process, so that the time is the client's: the call record,
// the reply's reading, a proxy found or made per reference and its image
// unpacked section by section. The same reply with empty images gives the
// cost of the references alone; the difference is the images' reading.
// Allocations are counted by the global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/InProcessReply.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/Graph.h"
#include "repository/Node.h"
#include "repository/PropertyValue.h"
#include "repository/RepositoryInterfaces.h"
#include "repository/Segment.h"
#include "tests/repository/DiagramImages.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replacements pair malloc with free, but g++ sees a pointer of the
// operator new reach free() and takes it for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace diagramImages;

constexpr int nodeCount = 3000, connectorCount = 2500, segmentCount = 3000, labelCount = 1500;
constexpr int partCount = nodeCount + connectorCount + segmentCount + labelCount;

const OBID graphId = makeId("Graph", 1);

// The reply's result bytes: connectors between neighbouring nodes, segments
// on the connectors (each naming the one before it on its connector, so that
// no two parts hold each other), labels on the nodes.
Bytes replyResults(bool images) {
    auto image = [&](Bytes b) { return images ? b : Bytes(); };
    uint32_t counter = 100;
    std::vector<Element> nodes, connectors, segments, labels;
    for (int i = 0; i < nodeCount; ++i)
        nodes.push_back({makeId("Node", counter++),
                         image(nodeImage("N", graphId, 10.0f * i, 20.25f, 100, 50))});
    for (int i = 0; i < connectorCount; ++i)
        connectors.push_back({makeId("Connector", counter++),
                              image(connectorImage("C", graphId, 1.5f, 200, 45, nodes[(i + 1) % nodeCount].first,
                                                   nodes[i % nodeCount].first))});
    for (int i = 0; i < segmentCount; ++i) {
        const OBID& on = connectors[i % connectorCount].first;
        const OBID previous = i >= connectorCount ? segments[i - connectorCount].first : OBID();
        segments.push_back({makeId("Segment", counter++),
                            image(segmentImage("S", graphId, 110.5f, 45, on, previous, OBID()))});
    }
    for (int i = 0; i < labelCount; ++i)
        labels.push_back({makeId("CompLabel", counter++),
                          image(labelImage("L", graphId, "Customer", nodes[i * 2].first))});
    return words({1}) + references(nodes) + references(connectors) + words({0}) + references(segments) +
           references(labels) + words({0}) + words({0});
}

void loadGraph(benchmark::State& state, bool images) {
    static BenchBroker broker;
    // The reply made once; each call only takes the request id.
    serveReply(replyResults(images));
    long allocated = 0;
    {
        Graph graph(graphId);
        GraphSequences loaded;
        auto& [nodes, connectors, connectedNodes, segments, labels, itemRefs, properties] = loaded;
        for (auto _ : state) {
            const long before = allocations.load(std::memory_order_relaxed);
            const int result = loaded.load(graph.proxy());
            allocated += allocations.load(std::memory_order_relaxed) - before;
            if (result != 1 || nodes.count + connectors.count + segments.count + labels.count != partCount ||
                broker.handler.count() != 0)
                state.SkipWithError("the load failed");
            // The parts go, untimed, so that every round makes its proxies
            // anew, as a first load does.
            state.PauseTiming();
            nodes.clear();
            connectors.clear();
            segments.clear();
            labels.clear();
            state.ResumeTiming();
        }
    }
    // The administration goes with the implementation and its connection.
    ORB_admin::destroyInstance();
    ORB_admin::instance().bindFactories();
    state.counters["parts"] = partCount;
    state.counters["allocations/part"] =
        benchmark::Counter(static_cast<double>(allocated) / partCount, benchmark::Counter::kAvgIterations);
    state.counters["time/part"] = benchmark::Counter(
        partCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadGraphWithImages(benchmark::State& state) { loadGraph(state, true); }
BENCHMARK(BM_LoadGraphWithImages)->Unit(benchmark::kMillisecond);

void BM_LoadGraphReferencesOnly(benchmark::State& state) { loadGraph(state, false); }
BENCHMARK(BM_LoadGraphReferencesOnly)->Unit(benchmark::kMillisecond);

} // namespace
