// The garbage collector is the process's, not the interpreter's: its
// interval and its start and end scripts outlive every interpreter, and so
// does its count of creations, which decides when the next collection runs.
// A fixture that gives scripts an interpreter keeps the settings when the
// test starts and puts them back at its end, and starts every test with no
// creations counted, so that no test collects at a point the tests before
// it chose.
#pragma once

#include "foundation/String.h"
#include "script/GarbageCollector.h"
#include "script/TclText.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <string>
#include <utility>

class CollectorSettings {
public:
    CollectorSettings()
        : interval_(GarbageCollector::instance.collectInterval()),
          startScript_(GarbageCollector::instance.startScript()),
          endScript_(GarbageCollector::instance.endScript()) {
        // An interval below the count starts the count again.
        GarbageCollector::instance.setCollectInterval(-1);
        GarbageCollector::instance.setCollectInterval(interval_);
    }

    // Through "GCControl", as a script sets them, while interp still exists.
    void restore(Tcl_Interp* interp) const {
        const std::pair<const char*, String> settings[] = {
            {"collectInterval", String(std::to_string(interval_).c_str())},
            {"startScript", startScript_},
            {"endScript", endScript_},
        };
        for (const auto& [word, value] : settings) {
            Tcl_Obj* words[] = {Tcl_NewStringObj("GCControl", -1), Tcl_NewStringObj(word, -1), newTclString(value)};
            for (Tcl_Obj* w : words)
                Tcl_IncrRefCount(w);
            EXPECT_EQ(Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL), TCL_OK)
                << word << ": " << Tcl_GetStringResult(interp);
            for (Tcl_Obj* w : words)
                Tcl_DecrRefCount(w);
        }
    }

private:
    int interval_;
    String startScript_;
    String endScript_;
};
