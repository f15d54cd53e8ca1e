// Generated Tcl methods on the print road, through the in-process seam with a
// server function that answers the road's names: a script makes the
// corporate's wrapper, walks project, configuration version, phase version
// and system version (one remote call each), lists the system version's file
// versions, none of which has a wrapper yet, and asks each listed version for
// its initial scope (one remote call each). Beside it, the cost of one
// generated method call against a plain Tcl command, registered here, that
// makes the same remote call through the same seam and sets its result; and
// the build of the file-version list at the collector's default interval and
// at a small one, which must grow in step with the list.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "bench/InProcessReply.h"
#include "foundation/MessageModule.h"
#include "repository/ConfigVersion.h"
#include "repository/Corporate.h"
#include "repository/FileVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/SystemVersion.h"
#include "repository/tcl/RepositoryClasses.h"
#include "script/GarbageCollector.h"
#include "script/TgTclInterp.h"

namespace {

const OBID corporateId = makeId("Corporate", 1);
const OBID projectId = makeId("Project", 2);
const OBID configVersionId = makeId("ConfigVersion", 3);
const OBID phaseVersionId = makeId("PhaseVersion", 4);
const OBID systemVersionId = makeId("SystemVersion", 5);

OBID fileVersionId(int i) {
    return makeId("FileVersion", static_cast<uint32_t>(100 + i));
}

// A handle result: the identifier and an empty image.
Bytes reference(const OBID& id) {
    return xdrId(id) + xdrOpaque({});
}

// The wire index of an operation of an interface, by its signature.
uint32_t indexOf(const InterfaceDescriptor& d, const char* signature) {
    for (int i = 0; i < d.operationCount; ++i)
        if (std::strcmp(d.operations[i].signature, signature) == 0)
            return static_cast<uint32_t>(d.operations[i].index);
    std::abort();
}

// The server: one reply per operation, made beforehand; each call only
// takes the request id. The operation is told by the interface name and
// index before the argument opaque that ends the call record.
class RoadServer {
public:
    explicit RoadServer(int fileVersions) {
        answer("Corporate", indexOf(Corporate_proxy::descriptor, "findProject(String const & name)"),
               reference(projectId));
        answer("Project",
               indexOf(Project_proxy::descriptor,
                       "findConfigVersion(String const & name, VersionNumber const & nr)"),
               reference(configVersionId));
        answer("ConfigVersion",
               indexOf(ConfigVersion_proxy::descriptor,
                       "findPhaseVersion(String const & name, PhaseType const & type)"),
               reference(phaseVersionId));
        answer("PhaseVersion",
               indexOf(PhaseVersion_proxy::descriptor,
                       "findSystemVersion(String const & name, SystemType const & type)"),
               reference(systemVersionId));
        Bytes list = words({static_cast<uint32_t>(fileVersions)});
        for (int i = 0; i < fileVersions; ++i) {
            const Bytes one = reference(fileVersionId(i));
            list.insert(list.end(), one.begin(), one.end());
        }
        answer("SystemVersion", indexOf(SystemVersion_proxy::descriptor, "allFileVersions()"), list);
        answer("FileVersion", indexOf(FileVersion_proxy::descriptor, "initialScope()"), words({1}));
    }

    Bytes operator()(const Bytes& call) const {
        const Bytes body = recordBody(call);
        for (const auto& [key, reply] : replies_) {
            if (!endsWithOperation(body, key.first, key.second))
                continue;
            Bytes answer = reply;
            const uint32_t id = callId(call);
            for (int i = 0; i < 4; ++i)
                answer[4 + i] = static_cast<uint8_t>(id >> (24 - 8 * i));
            return answer;
        }
        std::abort();
    }

private:
    void answer(const std::string& interface, uint32_t index, const Bytes& results) {
        replies_[{interface, index}] =
            record(acceptedReply(0, 1, resultBytes(results))) + record(messageList());
    }

    // Whether the call record ends in this interface and index and then
    // the argument opaque.
    static bool endsWithOperation(const Bytes& body, const std::string& interface, uint32_t index) {
        const Bytes tail = words({index}) + xdrString(interface);
        for (size_t at = 0; at + tail.size() + 4 <= body.size(); ++at) {
            if (!std::equal(tail.begin(), tail.end(), body.begin() + static_cast<long>(at)))
                continue;
            const size_t opaque = at + tail.size();
            const size_t length = wordAt(body, opaque);
            if (opaque + 4 + (length + 3) / 4 * 4 == body.size())
                return true;
        }
        return false;
    }

    std::map<std::pair<std::string, uint32_t>, Bytes> replies_;
};

// One interpreter with the repository's classes over the road's server.
struct Road {
    explicit Road(int fileVersions) {
        setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message");
        static BenchBroker broker;
        handler = &broker.handler;
        ORB_admin::instance().enterImplementation(new TestImplementation(RoadServer(fileVersions)));
        registerRepositoryClasses();
    }
    ~Road() {
        // The administration goes with the implementation and its connection.
        ORB_admin::destroyInstance();
        ORB_admin::instance().bindFactories();
    }
    // A script of the benchmark must succeed: a failure ends the program.
    void eval(benchmark::State&, const std::string& script) {
        if (Tcl_EvalEx(TgTclGlobs::interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK) {
            std::fprintf(stderr, "%s\n -> %s\n", script.c_str(), Tcl_GetStringResult(TgTclGlobs::interp));
            std::abort();
        }
    }
    // The system version's wrapper in "sv", reached from the corporate.
    void walk(benchmark::State& state) {
        eval(state, "set c [Corporate new " + std::string(corporateId.text().chars()) + "]\n"
                    "set sv [[[[$c findProject Proj] findConfigVersion Main 1] "
                    "findPhaseVersion Analysis Analysis] findSystemVersion Billing system]");
    }

    TgTclInterp interpreter;
    ExceptionHandler* handler = nullptr;
};

void BM_TheWholeRoad(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Road road(count);
    for (auto _ : state) {
        road.walk(state);
        road.eval(state, "foreach f [$sv allFileVersions] {$f initialScope}\nunset f");
        // The wrappers go, untimed, so that every round makes them anew.
        state.PauseTiming();
        road.eval(state, "unset c sv");
        GarbageCollector::instance.collect();
        state.ResumeTiming();
    }
    state.counters["calls"] = count + 5;
    state.counters["time/call"] = benchmark::Counter(
        count + 5, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TheWholeRoad)->Arg(10000)->Unit(benchmark::kMillisecond);

// The generated method and the plain command, each called over one file
// version with words made once.
int plainScope(ClientData data, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    const Item::Scope scope = static_cast<FileVersion*>(data)->proxy()->initialScope();
    Tcl_SetObjResult(interp, Tcl_NewLongObj(static_cast<long>(scope)));
    return TCL_OK;
}

void oneCall(benchmark::State& state, bool generated) {
    Road road(1);
    road.walk(state);
    road.eval(state, "set f [lindex [$sv allFileVersions] 0]");
    FileVersion version(fileVersionId(0));
    Tcl_CreateObjCommand(TgTclGlobs::interp, "plainScope", plainScope, &version, nullptr);
    Tcl_Obj* words[2];
    int count = 0;
    if (generated) {
        words[count++] = Tcl_NewStringObj(Tcl_GetVar(TgTclGlobs::interp, "f", 0), -1);
        words[count++] = Tcl_NewStringObj("initialScope", -1);
    } else {
        words[count++] = Tcl_NewStringObj("plainScope", -1);
    }
    for (int i = 0; i < count; ++i)
        Tcl_IncrRefCount(words[i]);
    for (auto _ : state) {
        if (Tcl_EvalObjv(TgTclGlobs::interp, count, words, TCL_EVAL_GLOBAL) != TCL_OK) {
            state.SkipWithError(Tcl_GetStringResult(TgTclGlobs::interp));
            break;
        }
    }
    // The generated method names the scope, the plain command gives its value.
    if (std::strcmp(Tcl_GetStringResult(TgTclGlobs::interp), generated ? "scopePhaseDef" : "1") != 0)
        state.SkipWithError("not the scope the server gave");
    for (int i = 0; i < count; ++i)
        Tcl_DecrRefCount(words[i]);
    Tcl_DeleteCommand(TgTclGlobs::interp, "plainScope");
}

void BM_GeneratedMethodCall(benchmark::State& state) { oneCall(state, true); }
BENCHMARK(BM_GeneratedMethodCall)->Unit(benchmark::kMicrosecond);

void BM_PlainCommandCall(benchmark::State& state) { oneCall(state, false); }
BENCHMARK(BM_PlainCommandCall)->Unit(benchmark::kMicrosecond);

// The list of file versions, each wrapper made by the list's build, at a
// collector interval: the range's second value (0 for the default).
void BM_FileVersionList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    GarbageCollector& gc = GarbageCollector::instance;
    Road road(count);
    road.walk(state);
    if (state.range(1) != 0)
        gc.setCollectInterval(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        road.eval(state, "set l [$sv allFileVersions]");
        state.PauseTiming();
        road.eval(state, "unset l");
        Tcl_ResetResult(TgTclGlobs::interp);
        gc.collect();
        state.ResumeTiming();
    }
    gc.setCollectInterval(1024);
    state.counters["elements"] = count;
    state.SetComplexityN(count);
}
BENCHMARK(BM_FileVersionList)
    ->ArgsProduct({{2500, 5000, 10000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FileVersionList)
    ->ArgsProduct({{2500, 5000, 10000}, {16}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
