// A fresh interpreter wrapper (which registers the classes of the object
// model: "Class", "Object", "GCObject", "List", "Dictionary"), and helpers
// that run scripts and read the numbered messages of a failed one; the
// collector's settings go back at the end.
#pragma once

#include <gtest/gtest.h>
#include <tcl.h>

#include <string>
#include <vector>

#include "tests/support/CollectorSettings.h"

class TgTclInterp;

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Evaluates the script at global level and answers the Tcl code.
    int eval(const std::string& script);
    std::string result() const;
    // Evaluates a script that must succeed and answers its result.
    std::string ok(const std::string& script);
    // The message numbers of the last error, newest first (from the
    // "ErrorStack" error code).
    std::vector<int> errorNumbers() const;
    // The message texts of the last error, newest first.
    std::vector<std::string> errorTexts() const;
    // Evaluates a script that must fail and answers the newest message
    // number of its error (0 when the error carried no message).
    int failure(const std::string& script);
    bool commandExists(const std::string& name);

    Tcl_Interp* interp = nullptr;

private:
    CollectorSettings collector_;
    TgTclInterp* wrapper_ = nullptr;
};

// One script case: a script run after the setup script; with error 0 it
// must answer result, with -1 fail with a plain Tcl error (no message),
// else fail with that newest message number.
struct ScriptCase {
    const char* setup;
    const char* script;
    const char* result;
    int error;
};

std::ostream& operator<<(std::ostream& out, const ScriptCase& c);

// Runs every case of the table in a fresh interpreter.
class ScriptCaseTest : public ObjectModelTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void runCase();
};
