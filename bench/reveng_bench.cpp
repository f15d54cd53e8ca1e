// Reverse engineering at scale. Build: a run made natively with N classes
// of distinct names, five attributes and three methods of two parameters
// each, then measured, with the fixed-metrics and the FreeType engine; the
// cost should grow with the model, not with its square. Save: runs of N
// classes with two associations each to pseudo-random others laid out on
// the grid, and an inheritance hierarchy of fan-out 3 laid out as trees,
// written into a file; the grid's selection may grow with the square of N.
// Script: the same model as Build made through the script classes by one
// generated script, to show the script layer's share.
#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "platform/Fonts.h"
#include "reveng/REClass.h"
#include "reveng/REDefaults.h"
#include "reveng/REDiagram.h"
#include "reveng/REMeasuring.h"
#include "reveng/REMethod.h"
#include "reveng/ReverseEngineeringClasses.h"
#include "script/TgTclInterp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void prepare() {
    static const bool once = [] {
        // No repository level to load type tables from; the language type
        // table the parsers keep is a script object.
        globalEnvironment().set(K5_levelpath, "", K5_PW);
        new TgTclInterp;
        makeReverseEngineeringMeasuring();
        return true;
    }();
    (void)once;
}

// Selects the engine for the benchmark's lifetime.
class EngineChoice {
public:
    explicit EngineChoice(bool fixed)
        : previous(fixed ? platform::setFontEngine(&engine) : nullptr), fixed_(fixed) {}
    ~EngineChoice() {
        if (fixed_)
            platform::setFontEngine(previous);
    }

private:
    platform::FixedFontEngine engine;
    platform::FontEngine* previous;
    bool fixed_;
};

String numbered(const char* stem, int n) {
    return String((std::string(stem) + std::to_string(n)).c_str());
}

std::unique_ptr<REDiagram> membersRun(int classes) {
    auto run = std::make_unique<REDiagram>();
    for (int i = 0; i < classes; ++i) {
        REClass* cls = run->addClass(numbered("Class", i), "");
        for (int a = 0; a < 5; ++a)
            cls->addAttrib(numbered("field", a) + " : Node = 0", "");
        for (int m = 0; m < 3; ++m) {
            REMethod* method = cls->addMethod(numbered("get", m) + "() : Node", "");
            method->addParam("a : Node,");
            method->addParam("b : Node");
        }
    }
    return run;
}

void BM_BuildAndMeasure(benchmark::State& state) {
    prepare();
    const EngineChoice engine(state.range(1) != 0);
    for (auto _ : state) {
        auto run = membersRun(static_cast<int>(state.range(0)));
        run->calcClassSizes();
        benchmark::DoNotOptimize(run.get());
    }
    state.SetLabel(state.range(1) ? "fixed" : "FreeType");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildAndMeasure)
    ->ArgsProduct({{1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

std::string scratchFile() {
    char pattern[] = "/tmp/reveng-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    close(fd);
    return pattern;
}

// Saves the run into a scratch file with its progress lines kept off the
// benchmark's output.
void saveQuietly(REDiagram& run, const std::string& path) {
    std::fflush(stdout);
    const int kept = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    dup2(sink, STDOUT_FILENO);
    close(sink);
    run.save(path.c_str());
    std::fflush(stdout);
    dup2(kept, STDOUT_FILENO);
    close(kept);
}

void BM_SaveGrid(benchmark::State& state) {
    prepare();
    const EngineChoice engine(true);
    const int classes = static_cast<int>(state.range(0));
    REDefaults::Algo = "Grid";
    REDefaults::ClassesPerCAD = 7;
    const std::string path = scratchFile();
    for (auto _ : state) {
        state.PauseTiming();
        REDiagram run;
        std::vector<REClass*> all;
        for (int i = 0; i < classes; ++i)
            all.push_back(run.addClass(numbered("Class", i), ""));
        std::mt19937 random(7);
        for (REClass* cls : all)
            for (int k = 0; k < 2; ++k)
                run.addConn("association", cls, all[random() % all.size()]);
        state.ResumeTiming();
        saveQuietly(run, path);
    }
    std::remove(path.c_str());
    REDefaults::Algo = "Simple";
}
BENCHMARK(BM_SaveGrid)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SaveTrees(benchmark::State& state) {
    prepare();
    const EngineChoice engine(true);
    const int classes = static_cast<int>(state.range(0));
    REDefaults::Algo = "Simple";
    const std::string path = scratchFile();
    for (auto _ : state) {
        state.PauseTiming();
        REDiagram run;
        std::vector<REClass*> all;
        for (int i = 0; i < classes; ++i) {
            all.push_back(run.addClass(numbered("Class", i), ""));
            if (i > 0)
                all.back()->addGeneralization(all[(i - 1) / 3], 0);
        }
        state.ResumeTiming();
        saveQuietly(run, path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveTrees)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

std::string frontEndScript(int classes) {
    std::string script = "set d [REDiagram new]\n";
    for (int i = 0; i < classes; ++i) {
        const std::string n = std::to_string(i);
        script += "set c [$d addClass Class" + n + "]\n";
        for (int a = 0; a < 5; ++a)
            script += "$c addAttrib {field" + std::to_string(a) + " : Node = 0}\n";
        for (int m = 0; m < 3; ++m)
            script += "set m [$c addMethod {get" + std::to_string(m) +
                      "() : Node}]; $m addParam {a : Node,}; $m addParam {b : Node}\n";
    }
    return script + "$d delete\n";
}

void BM_BuildThroughScript(benchmark::State& state) {
    prepare();
    // From here on native code makes script objects too.
    registerReverseEngineeringClasses();
    const EngineChoice engine(true);
    const std::string script = frontEndScript(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (Tcl_EvalEx(TgTclGlobs::interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
            state.SkipWithError(Tcl_GetStringResult(TgTclGlobs::interp));
}
BENCHMARK(BM_BuildThroughScript)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
