// The tests of the reverse-engineering script classes: scripts run in the
// interpreter kept for the process, in which the classes are registered,
// and the messages of a failed script read from its "ErrorStack" code.
#pragma once

#include "tests/reveng/LanguageTypesEnvironment.h"
#include "tests/reveng/ReFixture.h"

#include <tcl.h>

#include <map>
#include <string>
#include <vector>

class ScriptFixture : public ReFixture {
protected:
    ~ScriptFixture() override { Tcl_ResetResult(keptInterpreter()); }

    static int eval(const std::string& script) {
        return Tcl_EvalEx(keptInterpreter(), script.c_str(), -1, TCL_EVAL_GLOBAL);
    }
    static std::string result() { return Tcl_GetStringResult(keptInterpreter()); }
    // A script that must succeed: its result.
    static std::string ok(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_OK) << script << "\n -> " << result();
        return result();
    }
    // A script that must fail: "number: text" of its newest message, "" for
    // a plain Tcl error.
    static std::string fails(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_ERROR) << script << "\n -> " << result();
        // The error code is {ErrorStack {{severity number text} ...}}, newest
        // first.
        std::string newest;
        if (eval("set triple {}; if {[lindex $::errorCode 0] eq {ErrorStack}} {set triple "
                 "[lindex $::errorCode 1 0]}; llength $triple") == TCL_OK &&
            result() == "3")
            newest = ok("lindex $triple 1") + ": " + ok("lindex $triple 2");
        currentExceptionHandler().clear();
        return newest;
    }
    // The message as the tests expect it, from its texts in etc/message.
    static std::string message(int number, const std::vector<std::string>& parameters) {
        static const std::map<int, std::string> texts = {
            {210023, "Wrong number of words for \"%\" \"%\"."},
            {210036, "There is no object named \"%\"."},
            {210037, "The object \"%\" is not of class \"%\"."},
            {210095, "% cannot be deleted while the program still uses it."},
            {210120, "The label % cannot belong to %, which is the label itself or a label it owns."}};
        std::string text = texts.at(number);
        for (const std::string& p : parameters)
            text.replace(text.find('%'), 1, p);
        return std::to_string(number) + ": " + text;
    }
};
