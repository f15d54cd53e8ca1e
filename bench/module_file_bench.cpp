// A module definition file of 1,000, 10,000 and 100,000 modules, all of them
// switched on: the handler reads the installation's file, applies every
// definition to the set, and then each module is looked up by name; the
// handler's destruction is left out. The time per module ("per_module")
// should not grow with the number of modules.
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
#include <vector>

namespace {

// An installation of its own: K5_home with etc/modules.modules of n modules,
// all in one directory that exists, and a home without a user's file.
class Installation {
public:
    explicit Installation(int modules) {
        char pattern[] = "/tmp/zd-module-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/etc");
        const std::string shared = root_ + "/modules/shared";
        std::filesystem::create_directories(shared);
        std::ofstream file(root_ + "/etc/modules.modules", std::ios::binary);
        for (int i = 0; i < modules; ++i) {
            names_.push_back(std::string("m").append(std::to_string(i)));
            file << names_.back() << "|on|" << shared << "\n";
        }
    }
    ~Installation() { std::filesystem::remove_all(root_); }
    const std::string& root() const { return root_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::string root_;
    std::vector<std::string> names_;
};

// A handler reads its files once, after the script's other work has pushed
// whatever they touch out of the caches; back to back, a small set would
// find all of it still cached and a large one none, and the time per module
// would measure the size of the caches. Every read here starts with the
// caches written over.
void evictCaches() {
    static std::vector<char> buffer(64 << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

void BM_ReadSelectAndLookUpModules(benchmark::State& state) {
    setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message");
    const Installation installation(static_cast<int>(state.range(0)));
    ::setenv("HOME", (installation.root() + "/home").c_str(), 1);
    TgTclInterp wrapper;
    registerCustomizationClasses();
    globalEnvironment().set("K5_home", installation.root().c_str(), K5_RW);
    globalEnvironment().set("K5_levelpath", "", K5_RW);
    std::vector<String> names;
    for (const std::string& name : installation.names())
        names.emplace_back(name.c_str());
    evictCaches();
    for (auto _ : state) {
        auto handler = std::make_unique<ModuleHandler>();
        int found = 0;
        for (const String& name : names)
            found += handler->getModuleSpec(name) != nullptr;
        // Taking the set down again is not what is measured.
        state.PauseTiming();
        handler.reset();
        // The program builds its handler on a heap that has not just taken
        // back a hundred thousand objects.
        ::malloc_trim(0);
        evictCaches();
        state.ResumeTiming();
        if (found != static_cast<int>(names.size())) {
            state.SkipWithError("a module is missing from the set");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_module"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ReadSelectAndLookUpModules)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
