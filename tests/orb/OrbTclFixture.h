// The fixture of the tests of the broker's Tcl side: a fresh interpreter
// with the broker's classes registered ("TclORB_Object", "RemoteFile") over
// a fresh broker administration, and helpers that run scripts and read the
// messages of a failed one from its "ErrorStack" error code; the
// collector's settings go back at the end.
#pragma once

#include <gtest/gtest.h>
#include <tcl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "orb/tcl/BrokerClasses.h"
#include "script/TgTclInterp.h"
#include "tests/orb/BrokerTestSupport.h"
#include "tests/support/CollectorSettings.h"

template <class Base> class OrbTclFixture : public Base {
protected:
    void SetUp() override {
        // The interpreter wrapper makes its own handler current; the test's
        // handler goes over it and is put back before the wrapper goes.
        wrapper_ = new TgTclInterp;
        interp = TgTclGlobs::interp;
        Base::SetUp();
        registerBrokerClasses();
    }
    void TearDown() override {
        collector_.restore(interp);
        Base::TearDown();
        delete wrapper_;
        interp = nullptr;
    }

    int eval(const std::string& script) {
        return Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    }
    std::string result() const { return Tcl_GetStringResult(interp); }
    // A script that must succeed: its result.
    std::string ok(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_OK) << script << "\n -> " << result();
        return result();
    }
    // A script that must succeed: what it showed on the console meanwhile.
    std::string shown(const std::string& script) {
        testing::internal::CaptureStderr();
        ok(script);
        return testing::internal::GetCapturedStderr();
    }
    // A script that must fail: the numbers of its messages, newest first.
    std::vector<int> fails(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_ERROR) << script << "\n -> " << result();
        std::vector<int> numbers;
        for (const auto& triple : errorTriples())
            numbers.push_back(triple.size() == 3 ? std::atoi(triple[1].c_str()) : -1);
        return numbers;
    }
    // The {severity number text} triples of the last error, newest first.
    std::vector<std::vector<std::string>> errorTriples() const {
        std::vector<std::vector<std::string>> triples;
        Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
        Tcl_IncrRefCount(options);
        Tcl_Obj* key = Tcl_NewStringObj("-errorcode", -1);
        Tcl_IncrRefCount(key);
        Tcl_Obj* code = nullptr;
        Tcl_DictObjGet(nullptr, options, key, &code);
        int n = 0;
        Tcl_Obj** parts = nullptr;
        if (code != nullptr && Tcl_ListObjGetElements(nullptr, code, &n, &parts) == TCL_OK &&
            n == 2 && std::string(Tcl_GetString(parts[0])) == "ErrorStack") {
            int m = 0;
            Tcl_Obj** list = nullptr;
            Tcl_ListObjGetElements(nullptr, parts[1], &m, &list);
            for (int i = 0; i < m; ++i) {
                int k = 0;
                Tcl_Obj** words = nullptr;
                Tcl_ListObjGetElements(nullptr, list[i], &k, &words);
                std::vector<std::string> triple;
                for (int j = 0; j < k; ++j)
                    triple.push_back(Tcl_GetString(words[j]));
                triples.push_back(triple);
            }
        }
        Tcl_DecrRefCount(key);
        Tcl_DecrRefCount(options);
        return triples;
    }
    bool commandExists(const std::string& name) const {
        return Tcl_FindCommand(interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY) != nullptr;
    }

    Tcl_Interp* interp = nullptr;

private:
    TgTclInterp* wrapper_ = nullptr;
    CollectorSettings collector_;
};
