// The state and the sequence diagram on the print road: one load of a
// synthetic diagram through the in-process seam into its collection, its
// layout and one refresh, for 1,000, 3,000, 10,000 and 30,000 components,
// in the "UML" look. Components are the nodes, connectors and connected nodes; the
// diagram is made of whole groups, so the count made is a little under the
// one asked. Taking the collection down is not timed. The cost should grow
// linearly.
//
// A state group: four states with an activity and an internal transition
// each (two compartment lines), a super state with four regions in two rows
// of two, and five transitions with their four part labels and the composed
// text on their segment, the last one into the next group.
//
// A sequence group: an initiator and three objects, an activation box on
// each lifeline, and six events between neighbouring lifelines, there and
// back, each with its segment label.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "bench/InProcessReply.h"
#include "context/DiagramTypeFacts.h"
#include "diagram/ETDCompCollection.h"
#include "diagram/STDCompCollection.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "repository/Graph.h"
#include "tests/diagram/DiagramBuilder.h"
#include "tests/diagram/TestCollection.h"

namespace {

using namespace diagramBuilder;

std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class LookConfiguration : public K5Environment {
public:
    LookConfiguration() { set(K5_diagram_look, "UML", K5_RW); }
    int load() override { return 0; }
};

constexpr int stateGroup = 22;    // four states, eight nodes on them, a super state, four regions, five transitions
constexpr int sequenceGroup = 14; // four lifelines, four activation boxes, six events

Records stateDiagramOf(int components) {
    Records r;
    const int groups = components / stateGroup;
    std::vector<std::array<OBID, 4>> states;
    std::vector<OBID> supers;
    for (int g = 0; g < groups; ++g) {
        const float x = 900.0f * static_cast<float>(g % 10), y = 300.0f * static_cast<float>(g / 10);
        std::array<OBID, 4> group;
        for (int k = 0; k < 4; ++k) {
            const OBID s = r.node("state", x + 160.0f * static_cast<float>(k), y, 120, 80);
            r.label(s, "name", "Open");
            r.label(r.connectedNode("activity", s, 0, 0, 0, 0), "name", "do: blink");
            const OBID action = r.connectedNode("state_action", s, 1, 1, 0, 0);
            r.label(action, "event", "e1 ");
            r.label(action, "condition", "[ok] ");
            r.label(action, "action", "/ f(x)");
            r.label(action, "send_clause", "");
            group[static_cast<size_t>(k)] = s;
        }
        states.push_back(group);
        const float sx = x + 660;
        const OBID s = r.node("super_state", sx, y, 200, 225);
        r.label(s, "name", "Active");
        for (int k = 0; k < 4; ++k)
            r.connectedNode("state_region", s, sx + 100.0f * static_cast<float>(k % 2),
                            y + 25 + 100.0f * static_cast<float>(k / 2), 100, 100);
        supers.push_back(s);
    }
    auto transition = [&](const OBID& from, const OBID& to, const FPoint& start, const FPoint& end) {
        OBID line;
        const std::vector<OBID> s = r.connector("transition", from, to, {start}, end, &line);
        r.label(line, "event", "ev(a) ");
        r.label(line, "condition", "[x > 0] ");
        r.label(line, "action", "/ f(), g ");
        r.label(line, "send_clause", "^ obj.sig");
        r.label(s[0], "editor_only", "ev(a) [x > 0] / f(), g ^ obj.sig");
    };
    for (int g = 0; g < groups; ++g) {
        const float x = 900.0f * static_cast<float>(g % 10), y = 300.0f * static_cast<float>(g / 10);
        const auto& group = states[static_cast<size_t>(g)];
        for (int k = 0; k < 3; ++k) {
            const float right = x + 160.0f * static_cast<float>(k) + 120;
            transition(group[static_cast<size_t>(k)], group[static_cast<size_t>(k + 1)], {right, y + 40},
                       {right + 40, y + 40});
        }
        transition(group[3], supers[static_cast<size_t>(g)], {x + 600, y + 40}, {x + 660, y + 40});
        transition(supers[static_cast<size_t>(g)], states[static_cast<size_t>((g + 1) % groups)][0],
                   {x + 760, y + 225}, {x + 60, y + 80});
    }
    return r;
}

Records sequenceDiagramOf(int components) {
    Records r;
    const int groups = components / sequenceGroup;
    for (int g = 0; g < groups; ++g) {
        const float x = 900.0f * static_cast<float>(g % 20), y = 450.0f * static_cast<float>(g / 20);
        std::array<OBID, 4> lines;
        for (int k = 0; k < 4; ++k) {
            const float lx = x + 200.0f * static_cast<float>(k);
            lines[static_cast<size_t>(k)] = r.node(k == 0 ? "etd_initiator" : "etd_object", lx, y + 100, 3, 250);
            r.label(lines[static_cast<size_t>(k)], "name_type", k == 0 ? "c:Customer" : "a:Account");
            r.connectedNode("in_scope_region", lines[static_cast<size_t>(k)], lx - 1, y + 140, 5, 150);
        }
        for (int k = 0; k < 3; ++k) {
            const float from = x + 200.0f * static_cast<float>(k) + 1.5f, to = from + 200;
            const float there = y + 150 + 20.0f * static_cast<float>(k), back = there + 80;
            r.label(r.connector("etd_event", lines[static_cast<size_t>(k)], lines[static_cast<size_t>(k + 1)],
                                {{from, there}}, {to, there})[0],
                    "event", "order(n)");
            r.label(r.connector("etd_event", lines[static_cast<size_t>(k + 1)], lines[static_cast<size_t>(k)],
                                {{to, back}}, {from, back})[0],
                    "event", "done()");
        }
    }
    return r;
}

// The diagram's reply to the call on the diagram, and to the reload of a
// record's image (the collections reload each record they make a component
// of) that record's image, as a server would answer them.
void serveDiagram(const Records& records) {
    auto packed = [](const Bytes& results) {
        return record(acceptedReply(0, 1, resultBytes(results))) + record(messageList());
    };
    // Keyed by text: g++ takes a map of byte vectors, when optimised, for a
    // comparison of more bytes than memory holds.
    auto answers = std::make_shared<std::map<std::string, Bytes>>();
    (*answers)[asText(xdrId(records.diagram))] = packed(records.reply());
    for (const auto* list : {&records.nodes, &records.connectors, &records.connectedNodes, &records.segments,
                             &records.labels})
        for (const Element& e : *list)
            (*answers)[asText(xdrId(e.first))] = packed(xdrOpaque(e.second));
    std::set<size_t> lengths;
    for (const auto& a : *answers)
        lengths.insert(a.first.size());
    const Bytes empty = packed({});
    ORB_admin::instance().enterImplementation(new TestImplementation([answers, lengths, empty](const Bytes& call) {
        Bytes answer = empty;
        // The target's identifier is somewhere in the call, on a word.
        for (size_t at = 0; at < call.size() && answer.size() == empty.size(); at += 4)
            for (const size_t length : lengths) {
                if (at + length > call.size())
                    continue;
                const auto found = answers->find(std::string(call.begin() + static_cast<long>(at),
                                                             call.begin() + static_cast<long>(at + length)));
                if (found != answers->end()) {
                    answer = found->second;
                    break;
                }
            }
        const uint32_t id = callId(call);
        for (int i = 0; i < 4; ++i)
            answer[4 + i] = static_cast<uint8_t>(id >> (24 - 8 * i));
        return answer;
    }));
}

void printRoad(benchmark::State& state, const Records& records, int made,
               const std::function<CompCollection*(DrawingAttributes&)>& make) {
    static BenchBroker broker;
    static LookConfiguration look;
    setGlobalEnvironment(&look);
    serveDiagram(records);
    DrawingAttributes a;
    auto once = [&](benchmark::State* timed) {
        CompCollection* collection = make(a);
        if (collection->load(Graph(makeId("Graph", 90))) != 0)
            state.SkipWithError("load failed");
        collection->layoutAll();
        collection->refresh();
        if (timed)
            timed->PauseTiming();
        collection->unload();
        delete collection;
        broker.handler.clear();
        if (timed)
            timed->ResumeTiming();
    };
    // The first pass takes its large buffers fresh from the system and
    // pays a page fault on every page it touches; later passes reuse that
    // memory. It stays out of the figures, or the sizes that run a single
    // iteration would show it while the others average it away. (Buffers
    // past malloc's mmap ceiling, 32 MiB, are fresh on every pass: the state
    // case at 30,000 components pays the faults each time.)
    once(nullptr);
    for (auto _ : state)
        once(&state);
    state.SetItemsProcessed(state.iterations() * made);
    state.counters["components"] = made;
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations() * made),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void stateDiagram(benchmark::State& state) {
    registerStdFacts();
    const int components = static_cast<int>(state.range(0));
    static Pen heavy{0, 3, Color(0, 0, 0)};
    printRoad(state, stateDiagramOf(components), components / stateGroup * stateGroup, [](DrawingAttributes& a) {
        return new STDCompCollection(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill, &a.hollow,
                                     &a.handle, &a.solid, &a.dashed, &heavy);
    });
}

void sequenceDiagram(benchmark::State& state) {
    registerEtdFacts();
    const int components = static_cast<int>(state.range(0));
    static FontColor underlined{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    static Pen lifeline{0, 3, Color(0, 0, 0)};
    static Pen termination{0, 2, Color(0, 0, 0)};
    printRoad(state, sequenceDiagramOf(components), components / sequenceGroup * sequenceGroup,
              [](DrawingAttributes& a) {
                  return new ETDCompCollection(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill,
                                               &a.hollow, &a.handle, &a.solid, &a.dashed, &underlined, &underlined,
                                               &lifeline, &termination);
              });
}

// Long enough for several iterations at the largest size.
void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("components")->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->MinTime(2)->Unit(benchmark::kMillisecond);
}

BENCHMARK(stateDiagram)->Apply(sizes);
BENCHMARK(sequenceDiagram)->Apply(sizes);

} // namespace
