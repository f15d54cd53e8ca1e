// Commands piped into the program's command loop, beside tclsh reading the
// same input: 100,000 lines of "lappend l i", where a loop that turned every
// result into a text would write the growing list out after each command.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const std::string input = "/tmp/zidirid-piped-lappend-" + std::to_string(getpid()) + ".tcl";

void writeInput(long lines) {
    std::ofstream out(input);
    for (long i = 0; i < lines; ++i)
        out << "lappend l i\n";
    out << "puts [llength $l]\n";
}

void runPiped(benchmark::State& state, const std::string& program) {
    writeInput(state.range(0));
    const std::string command = "'" + program + "' <" + input + " >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
    }
    std::remove(input.c_str());
}

void BM_PipedLappendProgram(benchmark::State& state) {
    setenv("K5_HOME", ZIDIRID_SOURCE_DIR, 1);
    runPiped(state, ZIDIRID_PROGRAM);
}
BENCHMARK(BM_PipedLappendProgram)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PipedLappendTclsh(benchmark::State& state) {
    runPiped(state, "tclsh8.6");
}
BENCHMARK(BM_PipedLappendTclsh)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
