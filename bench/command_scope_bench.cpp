// A cheap program command, as a script inside a callback runs it, with 0 and
// with 100 messages pending from before: the command's scope sets the
// pending ones aside and puts them back, and should cost the same whatever
// their number.
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageModule.h"
#include "script/CommandScope.h"
#include "script/TgTclInterp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

int cheap(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    return TCL_OK;
}

void BM_CheapCommandWithPendingMessages(benchmark::State& state) {
    setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message");
    TgTclInterp wrapper;
    Tcl_Interp* interp = TgTclGlobs::interp;
    createProgramCommand(interp, "cheap", cheap);
    ExceptionHandler& handler = currentExceptionHandler();
    handler.clear();
    for (int i = 0; i < state.range(0); ++i)
        handler.add(WARNING, 210048) << "pending";
    Tcl_Obj* word = Tcl_NewStringObj("cheap", -1);
    Tcl_IncrRefCount(word);
    for (auto _ : state) {
        if (Tcl_EvalObjv(interp, 1, &word, 0) != TCL_OK)
            std::abort();
    }
    if (handler.count() != state.range(0))
        std::abort();
    Tcl_DecrRefCount(word);
    handler.clear();
}
BENCHMARK(BM_CheapCommandWithPendingMessages)->Arg(0)->Arg(100);

} // namespace
