// Every command's answer is about its own work: a message pending from
// before never fails it nor stands in its error, a success leaves nothing
// pending (what it posted is shown on the console), and a failure always
// carries a numbered message, also when the native code posted none.
#include "ObjectModelFixture.h"

#include "foundation/ExceptionHandler.h"
#include "script/CommandScope.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclErrorStack.h"
#include "script/TgTclGlobs.h"

#include <cstring>

namespace {

// What a native method or command does: succeed, succeed after posting a
// warning, fail with a message, fail with Tcl's own text, fail with nothing,
// or succeed only while no message is pending (as methods that count every
// pending message did).
int behave(const char* how) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (std::strcmp(how, "ok") == 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("done", -1));
        return TCL_OK;
    }
    if (std::strcmp(how, "warn") == 0) {
        currentExceptionHandler().add(WARNING, 210048) << "posted on the way";
        Tcl_SetObjResult(interp, Tcl_NewStringObj("done", -1));
        return TCL_OK;
    }
    if (std::strcmp(how, "fail") == 0) {
        return (TclError(210036) << "own").report();
    }
    if (std::strcmp(how, "tcl") == 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("plain text", -1));
        return TCL_ERROR;
    }
    if (std::strcmp(how, "silent") == 0) {
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    if (std::strcmp(how, "warnThenFail") == 0) {
        currentExceptionHandler().add(WARNING, 210048) << "posted on the way";
        return TCL_ERROR;
    }
    if (std::strcmp(how, "warnThenNested") == 0 || std::strcmp(how, "warnThenTaken") == 0) {
        // Posts, then runs a script whose command fails with a numbered
        // error, and fails itself; the second takes the nested error over
        // to its own messages first.
        currentExceptionHandler().add(WARNING, 210048) << "posted on the way";
        if (Tcl_Eval(interp, "act fail") != TCL_OK && std::strcmp(how, "warnThenTaken") == 0)
            takeTclError();
        return TCL_ERROR;
    }
    // "counting"
    if (currentExceptionHandler().count() > 0) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj("done", -1));
    return TCL_OK;
}

int behaveMethod(TclObject*, int objc, Tcl_Obj* const objv[]) {
    return behave(objc > 2 ? Tcl_GetString(objv[2]) : "ok");
}

int behaveCommand(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    return behave(objc > 1 ? Tcl_GetString(objv[1]) : "ok");
}

class CommandScopeTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        static const char* const objectSuper[] = {"Object", nullptr};
        static const TclMethodEntry methods[] = {{"act", behaveMethod}, {nullptr, nullptr}};
        new TclClass("Actor", TclObject::factory, objectSuper, methods);
        createProgramCommand(interp, "act", behaveCommand);
        ok("Actor new a");
    }
};

TEST_F(CommandScopeTest, ProgramCommandsAreKnownFromOthers) {
    EXPECT_TRUE(isProgramCommand(interp, "act"));
    EXPECT_TRUE(isProgramCommand(interp, "::act"));
    // Tcl's own, an object's and a procedure's, and none at all.
    ok("proc scripted {} {}");
    for (const char* other : {"set", "a", "Actor", "scripted", "missing"})
        EXPECT_FALSE(isProgramCommand(interp, other)) << other;
}

TEST_F(CommandScopeTest, TheAnswerIsAboutTheCommandsOwnWork) {
    struct Case {
        const char* how;
        bool pendingBefore;
        int code;
        const char* result;
    };
    const Case cases[] = {
        {"ok", false, TCL_OK, "done"},
        {"ok", true, TCL_OK, "done"},
        {"counting", true, TCL_OK, "done"},
        {"warn", false, TCL_OK, "done"},
        {"warn", true, TCL_OK, "done"},
        {"fail", true, TCL_ERROR, "ERROR [210036]: There is no object named \"own\"."},
        {"silent", false, TCL_ERROR, nullptr},
        {"silent", true, TCL_ERROR, nullptr},
        {"tcl", true, TCL_ERROR, nullptr},
    };
    for (const char* call : {"a act", "act"}) {
        const bool method = std::strcmp(call, "a act") == 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(call) + " " + c.how + (c.pendingBefore ? " after a message" : ""));
            ExceptionHandler& handler = currentExceptionHandler();
            handler.clear();
            if (c.pendingBefore)
                handler.add(ERROR, 210036) << "from before";
            testing::internal::CaptureStderr();
            EXPECT_EQ(eval(std::string(call) + " " + c.how), c.code);
            const std::string console = testing::internal::GetCapturedStderr();
            if (c.result != nullptr) {
                EXPECT_EQ(result(), c.result);
            } else if (std::strcmp(c.how, "silent") == 0) {
                EXPECT_EQ(errorNumbers(), std::vector<int>{method ? 210097 : 210098}) << result();
                EXPECT_NE(result().find(method ? "\"act\" of \"a\" (class \"Actor\")" : "\"act\""),
                          std::string::npos)
                    << result();
            } else {
                // Tcl's own text: a method's is a numbered message; a host
                // command keeps it as Tcl's own commands do.
                EXPECT_EQ(errorNumbers(), method ? std::vector<int>{210048} : std::vector<int>{});
                EXPECT_NE(result().find("plain text"), std::string::npos);
            }
            EXPECT_EQ(result().find("from before"), std::string::npos);
            // What a success posted is shown, then gone.
            EXPECT_EQ(console.find("posted on the way") != std::string::npos,
                      std::strcmp(c.how, "warn") == 0)
                << console;
            ASSERT_EQ(handler.count(), c.pendingBefore ? 1 : 0);
            if (c.pendingBefore) {
                EXPECT_NE(std::strstr(handler[0]->text().chars(), "from before"), nullptr);
            }
        }
    }
}

TEST_F(CommandScopeTest, ACommandThatPostedAndThenMetANestedFailureAnswersBoth) {
    for (const char* call : {"a act", "act"}) {
        for (const char* how : {"warnThenNested", "warnThenTaken"}) {
            SCOPED_TRACE(std::string(call) + " " + how);
            currentExceptionHandler().clear();
            EXPECT_EQ(eval(std::string(call) + " " + how), TCL_ERROR);
            EXPECT_EQ(errorNumbers(), (std::vector<int>{210036, 210048})) << result();
            EXPECT_NE(result().find("posted on the way"), std::string::npos) << result();
            EXPECT_EQ(currentExceptionHandler().count(), 0);
        }
        // A failure caught before is no part of a later command's.
        SCOPED_TRACE(std::string(call) + " after a caught failure");
        EXPECT_EQ(eval(std::string("catch {act fail}; ") + call + " warnThenFail"), TCL_ERROR);
        EXPECT_EQ(errorNumbers(), std::vector<int>{210048}) << result();
    }
}

TEST_F(CommandScopeTest, ACommandInsideAnotherAnswersOnlyItsOwnWork) {
    // A script method whose body calls a native method: the outer one's
    // messages posted so far are not the inner one's, and its error comes
    // back to the outer one whole.
    ok("Class Outer : Object {method run}");
    ok("method Outer::run {this how} {a act $how}");
    ok("Outer new o");
    EXPECT_EQ(ok("o run warn"), "done");
    EXPECT_EQ(currentExceptionHandler().count(), 0);
    EXPECT_EQ(eval("o run fail"), TCL_ERROR);
    EXPECT_EQ(errorNumbers(), std::vector<int>{210036});
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

} // namespace

// The words a failure without a reason names are shown, never converted: an
// object name Windows-1252 cannot hold adds no refusal of its own.
TEST_F(CommandScopeTest, AFailureWithoutAReasonNamesItsWordsReadably) {
    ok("Actor new a.X\u4E2D");
    EXPECT_EQ(eval("a.X\u4E2D act silent"), TCL_ERROR);
    EXPECT_EQ(errorNumbers(), std::vector<int>{210097}) << result();
    EXPECT_NE(result().find("\"a.X\\u4E2D\""), std::string::npos) << result();
}
