// The object-type customization at start-up with 10,000, 30,000 and 100,000
// object types in the installation's file: the handler reads the file,
// brings every entry in force and registers the object of each; the
// handler's destruction is left out. The time per type ("per_type") should
// not grow with the number of types.
#include "custom/CustObjHandler.h"
#include "custom/CustomizationClasses.h"
#include "custom/ModuleHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageModule.h"
#include "script/TgTclInterp.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// K5_home with etc/objtype.objtype of n types and a home without a user's
// file.
class Installation {
public:
    explicit Installation(int types) {
        char pattern[] = "/tmp/zd-objtype-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/etc");
        std::ofstream file(root_ + "/etc/objtype.objtype", std::ios::binary);
        for (int i = 0; i < types; ++i)
            file << "t" << i << " {name Class" << i << " objSpec {normalIcon icon" << i << "}}\n";
    }
    ~Installation() { std::filesystem::remove_all(root_); }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

void BM_ObjectTypesAtStartUp(benchmark::State& state) {
    setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message");
    const int types = static_cast<int>(state.range(0));
    const Installation installation(types);
    ::setenv("HOME", (installation.root() + "/home").c_str(), 1);
    TgTclInterp wrapper;
    registerCustomizationClasses();
    globalEnvironment().set("K5_home", installation.root().c_str(), K5_RW);
    globalEnvironment().set("K5_levelpath", "", K5_RW);
    ModuleHandler modules;
    for (auto _ : state) {
        auto handler = std::make_unique<CustObjHandler>(&modules);
        const int inForce = handler->activeList.count();
        state.PauseTiming();
        handler.reset();
        ::malloc_trim(0);
        state.ResumeTiming();
        if (inForce != types) {
            state.SkipWithError("a type is not in force");
            break;
        }
    }
    state.counters["per_type"] = benchmark::Counter(
        static_cast<double>(types), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ObjectTypesAtStartUp)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
