// Reverse engineering at scale. Build: a run made natively with N classes
// of distinct names, five attributes and three methods of two parameters
// each, then measured, with the fixed-metrics and the FreeType engine; the
// cost should grow with the model, not with its square. Save: models as a
// front end makes them (three attributes and two methods with parameters a
// class, inheritance trees of 40, an association from every second class)
// saved with either placement; the grid's save should stay within a small
// factor of the tree's. Chains: an inheritance chain saved with the tree
// placement and a chain of associated classes in one grid diagram, deep
// enough to have overflowed a recursive walk. Delete: a saved run whose
// root has N direct subclasses destroyed, the time per subclass in the
// label. Script: the same model as Build made through the script classes by
// one generated script, to show the script layer's share.
#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "platform/Fonts.h"
#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REDefaults.h"
#include "reveng/REDiagram.h"
#include "reveng/REMeasuring.h"
#include "reveng/REMethod.h"
#include "reveng/ReverseEngineeringClasses.h"
#include "script/TgTclInterp.h"
#include "tests/reveng/FrontEndModel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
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
int saveQuietly(REDiagram& run, const std::string& path) {
    std::fflush(stdout);
    const int kept = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    dup2(sink, STDOUT_FILENO);
    close(sink);
    const int status = run.save(path.c_str());
    std::fflush(stdout);
    dup2(kept, STDOUT_FILENO);
    close(kept);
    return status;
}

// The save of a run built by `build` with the placement `algo`, the build
// and the run's destruction left out of the time.
template <class Build> void timeSave(benchmark::State& state, const char* algo, Build build) {
    prepare();
    const EngineChoice engine(true);
    REDefaults::setAlgo(algo);
    const std::string path = scratchFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<REDiagram>();
        build(*run);
        state.ResumeTiming();
        if (saveQuietly(*run, path) != 0)
            state.SkipWithError("the save failed");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    REDefaults::setAlgo("Simple");
    state.SetComplexityN(state.range(0));
}

void BM_SaveModel(benchmark::State& state) {
    const int classes = static_cast<int>(state.range(0));
    const char* algo = state.range(1) ? "Grid" : "Simple";
    state.SetLabel(algo);
    timeSave(state, algo, [&](REDiagram& run) { frontEndModel(run, classes, 40, 7919, 13); });
}
BENCHMARK(BM_SaveModel)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SaveInheritanceChain(benchmark::State& state) {
    const int classes = static_cast<int>(state.range(0));
    timeSave(state, "Simple", [&](REDiagram& run) {
        REClass* super = nullptr;
        for (int i = 0; i < classes; ++i) {
            REClass* cls = run.addClass(numbered("Class", i), "");
            if (super)
                cls->addGeneralization(super, 0);
            super = cls;
        }
    });
}
BENCHMARK(BM_SaveInheritanceChain)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveAssociationChainInOneGrid(benchmark::State& state) {
    const int classes = static_cast<int>(state.range(0));
    const int perCad = REDefaults::ClassesPerCAD;
    REDefaults::ClassesPerCAD = classes;
    timeSave(state, "Grid", [&](REDiagram& run) {
        REClass* previous = nullptr;
        for (int i = 0; i < classes; ++i) {
            REClass* cls = run.addClass(numbered("Class", i), "");
            if (previous)
                run.addConn("association", previous, cls);
            previous = cls;
        }
    });
    REDefaults::ClassesPerCAD = perCad;
}
BENCHMARK(BM_SaveAssociationChainInOneGrid)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_DeleteRunWithWideRoot(benchmark::State& state) {
    prepare();
    const EngineChoice engine(true);
    const int subclasses = static_cast<int>(state.range(0));
    REDefaults::setAlgo("Simple");
    const std::string path = scratchFile();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<REDiagram>();
        REClass* root = run->addClass("Root", "");
        for (int i = 0; i < subclasses; ++i)
            run->addClass(numbered("Class", i), "")->addGeneralization(root, 0);
        saveQuietly(*run, path);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        run.reset();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::remove(path.c_str());
    state.SetLabel(std::to_string(seconds * 1e6 / state.iterations() / subclasses) +
                   " us a subclass");
}
BENCHMARK(BM_DeleteRunWithWideRoot)
    ->Arg(5000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
