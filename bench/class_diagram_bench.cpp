// The class diagram on the print road: one load of a synthetic "cad"
// diagram through the in-process seam into a class-diagram collection, its
// layout and one refresh, for 1,000, 3,000 and 10,000 components, every
// class folded or every class unfolded. A group is four classes with three
// labels each, a rake under the first with lines to the other three, and
// four associations of two segments with a name, role and multiplicity
// labels and multiplicity properties: two connectors per class. An unfolded
// class reads its class definition, as on the print road where the
// configuration and system versions are set: the look-up of its file and
// the load of its matrix (three attributes, two methods), two remote calls
// a class. Taking the collection down is not timed. The cost should grow
// linearly.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/InProcessReply.h"
#include "diagram/ClassDiagramCollection.h"
#include "diagram/ClassSymbol.h"
#include "repository/ConfigVersion.h"
#include "repository/Graph.h"
#include "repository/SystemVersion.h"
#include "tests/diagram/DiagramBuilder.h"
#include "tests/diagram/TestCollection.h"

namespace {

using namespace diagramBuilder;

constexpr int groupSize = 13; // four classes, a rake, eight connectors

struct Diagram : Records {
    uint32_t propertyCount = 1;
    void property(const OBID& component, const char* name, const char* value) {
        properties.push_back({makeId("PropertyValue", propertyCount++), propertyValueImage(name, value, component)});
    }
};

Bytes diagramOf(int components, bool folded) {
    Diagram r;
    const int groups = components / groupSize;
    std::vector<OBID> first;
    std::vector<std::array<OBID, 4>> classes;
    std::vector<OBID> rakes;
    for (int g = 0; g < groups; ++g) {
        const float x = 600.0f * static_cast<float>(g % 20), y = 400.0f * static_cast<float>(g / 20);
        std::array<OBID, 4> group;
        for (int k = 0; k < 4; ++k) {
            const float cx = k == 0 ? x + 150 : x + 150.0f * static_cast<float>(k - 1);
            const float cy = k == 0 ? y : y + 250;
            group[static_cast<size_t>(k)] = r.node("cad_class", cx, cy, 120, 75);
            // The class name is the name label's reference to the class.
            const std::string name = "Class" + std::to_string(4 * g + k);
            const OBID nameLabel = r.label(group[static_cast<size_t>(k)], "name", name);
            r.itemRefs.push_back(
                {r.next("CompItemRef"), itemRefImage(name, r.diagram, 2, group[static_cast<size_t>(k)], nameLabel, OBID())});
            r.label(group[static_cast<size_t>(k)], "attributes", "qty : int");
            r.label(group[static_cast<size_t>(k)], "methods", "total(): int");
            if (folded)
                r.property(group[static_cast<size_t>(k)], "is_folded", "1");
        }
        classes.push_back(group);
        rakes.push_back(r.node("generalization", x + 200, y + 150, 20, 1));
    }
    for (int g = 0; g < groups; ++g) {
        const auto& group = classes[static_cast<size_t>(g)];
        const OBID rake = rakes[static_cast<size_t>(g)];
        r.connector("generalization_conn", group[0], rake, {{210, 75}}, {210, 150});
        for (int k = 1; k < 4; ++k)
            r.connector("generalization_conn", rake, group[static_cast<size_t>(k)], {{210, 150}}, {60, 250});
        for (int k = 0; k < 4; ++k) {
            const OBID from = group[static_cast<size_t>(k)];
            const OBID to = k < 3 ? group[static_cast<size_t>(k + 1)] : classes[static_cast<size_t>((g + 1) % groups)][0];
            OBID line;
            const std::vector<OBID> s = r.connector("association", from, to, {{120, 40}, {180, 40}}, {250, 40}, &line);
            r.label(s[0], "name", "holds");
            r.label(line, "role_start", "owner");
            r.label(line, "role_end", "items");
            r.label(line, "constraint_start", "");
            r.label(line, "constraint_end", "");
            r.property(line, "mult_kind_start", "many");
            r.property(line, "mult_kind_end", "optional");
            r.property(line, "mult_spec_end", "0-1");
        }
    }
    return r.reply();
}

const OBID definition = makeId("Matrix", 80);

// The loadMatrix reply of every class definition: three attribute rows and
// two method rows, chained, each with its "name_type" label.
Bytes classDefinition() {
    const char* rows[][2] = {{"attribute", "qty : int\n"},
                             {"attribute", "price : Money = 0\n"},
                             {"attribute", "name : String\n"},
                             {"method", "total(): int\n"},
                             {"method", "reorder(level: int): int\n"}};
    std::vector<Element> rowRecords, labels;
    for (uint32_t i = 0; i < 5; ++i) {
        const OBID previous = i > 0 ? makeId("Row", 81 + i - 1) : OBID(), next = i < 4 ? makeId("Row", 82 + i) : OBID();
        rowRecords.push_back({makeId("Row", 81 + i), componentSections("", rows[i][0], definition) +
                                                         section("MatrixComponent") +
                                                         section("Row", floats({12}) + xdrId(previous) + xdrId(next))});
        labels.push_back({makeId("CompLabel", 86 + i),
                          partSections("", definition) + section("CompLabel", xdrString("name_type") +
                                                                                  xdrString(rows[i][1]) +
                                                                                  xdrId(rowRecords.back().first))});
    }
    return words({1}) + references(rowRecords) + references({}) + references(labels) + references({}) +
           references({});
}

void classDiagram(benchmark::State& state) {
    static BenchBroker broker;
    registerCdmFacts();
    registerCadFacts();
    const int components = static_cast<int>(state.range(0));
    const bool folded = state.range(1) != 0;
    static long calls = 0;
    calls = 0;
    // The look-up names the matrix above; its load answers its rows.
    serveReplies({{words({15}) + xdrString("SystemVersion"), xdrId(definition) + xdrOpaque(Bytes())},
                  {words({2}) + xdrString("Matrix"), classDefinition()}},
                 diagramOf(components, folded), &calls);
    DrawingAttributes a;
    long shownRows = 0;
    for (auto _ : state) {
        auto* collection = new CADCompCollection(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill,
                                                 &a.hollow, &a.handle, &a.solid, &a.dashed);
        collection->setConfigVersion(ConfigVersion(makeId("ConfigVersion", 91)));
        collection->setSystemVersion(SystemVersion(makeId("SystemVersion", 92)));
        if (collection->load(Graph(makeId("Graph", 90))) != 0)
            state.SkipWithError("load failed");
        collection->layoutAll();
        collection->refresh();
        state.PauseTiming();
        shownRows = 0;
        for (int i = 0; i < collection->nodes.count(); ++i)
            if (auto* symbol = rttiCast<ClassSymbol>(collection->nodes[i]))
                for (FIRow* row = symbol->matrix().firstRow(); row; row = row->next)
                    ++shownRows;
        collection->unload();
        delete collection;
        broker.handler.clear();
        state.ResumeTiming();
    }
    const int made = components / groupSize * groupSize;
    state.SetItemsProcessed(state.iterations() * made);
    state.counters["components"] = made;
    state.counters["remote_calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    state.counters["shown_rows"] = static_cast<double>(shownRows);
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations() * made),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(classDiagram)
    ->ArgsProduct({{1000, 3000, 10000}, {1, 0}})
    ->ArgNames({"components", "folded"})
    ->Unit(benchmark::kMillisecond);

} // namespace
