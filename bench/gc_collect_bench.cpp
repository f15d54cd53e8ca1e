// One collection over a script's live objects: half of them named by global
// variables, half as elements of lists (100 to a list) that global variables
// name, so every object is reached and none is destroyed. The time per
// collection is marking and the sweep's walk over the commands; it should
// grow in step with the number of objects.
#include "foundation/MessageModule.h"
#include "script/GarbageCollector.h"
#include "script/TgTclInterp.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Makes about `objects` live objects in the interpreter.
void makeObjects(Tcl_Interp* interp, int objects) {
    std::string script = "set half " + std::to_string(objects / 2) + R"(
        for {set i 0} {$i < $half} {incr i} {set ::v$i [GCObject new]}
        for {set i 0} {$i < $half / 100} {incr i} {
            set l [List new]
            lappend ::lists $l
            for {set k 0} {$k < 99} {incr k} {$l append [GCObject new]}
        }
    )";
    if (Tcl_Eval(interp, script.c_str()) != TCL_OK) {
        std::abort();
    }
}

// In the program a collection follows at least an interval's worth of script
// work, which has pushed the collector's data out of the caches. Back to back,
// a small collection would find all of it still cached and a large one none,
// and the time per object would measure the size of the caches rather than
// the collector: every collection here starts with the caches written over.
void evictCaches() {
    static std::vector<char> buffer(64 << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64) {
        buffer[i] = static_cast<char>(buffer[i] + 1);
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

void BM_CollectLiveObjects(benchmark::State& state) {
    setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message");
    GarbageCollector& gc = GarbageCollector::instance;
    TgTclInterp wrapper;
    gc.setCollectInterval(INT_MAX);
    int objects = static_cast<int>(state.range(0));
    makeObjects(TgTclGlobs::interp, objects);
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        gc.collect();
    }
    if (gc.lastNrOfCollected() != 0) {
        state.SkipWithError("a live object was collected");
    }
    state.counters["objects"] = objects;
    state.SetComplexityN(objects);
    gc.setCollectInterval(1024);
}
BENCHMARK(BM_CollectLiveObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
