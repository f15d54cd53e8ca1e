// Numbered messages and Tcl errors: the result and "ErrorStack" error code of
// collected messages, the way back into messages, TclError and TclException,
// the handler that prints into the Tcl result, and background errors.
#include "script/TclErrorStack.h"
#include "foundation/ConsoleText.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "foundation/MessageModule.h"
#include "foundation/String.h"
#include "script/BackgroundError.h"
#include "script/TclError.h"
#include "script/TclExHdlr.h"
#include "script/TclException.h"
#include "script/TgTclInterp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <string>
#include <vector>

namespace {

// Follows messages on their way between the program's exception handler and a Tcl interpreter.
// reportMessagesToTcl empties the handler into the Tcl result and an error code headed ErrorStack,
// and takeTclError turns such an error, or a plain Tcl one, back into messages. The fixture reads
// both ends: posted() copies the handler's messages into comparable values, while result() and
// errorCode() read the interpreter. It clears the handler around each test, so that counts start
// at zero. Further tests cover the error classes built on this path, printing with and without an
// interpreter, fatal stops and background errors.
struct Posted {
    int severity;
    int number;
    std::string text;
    bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Posted& p) {
    return out << "{" << p.severity << " " << p.number << " " << p.text << "}";
}

class TclErrorStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message");
        // Already set at this point, as wrapper_ is a member and is built before SetUp runs.
        interp_ = TgTclGlobs::interp;
        handler().clear();
    }
    void TearDown() override { handler().clear(); }

    static ExceptionHandler& handler() { return currentExceptionHandler(); }

    std::vector<Posted> posted() {
        std::vector<Posted> messages;
        for (int i = 0; i < handler().count(); ++i) {
            const Message* m = handler()[i];
            messages.push_back({m->severity(), m->number(), m->text().chars()});
        }
        return messages;
    }

    std::string result() { return Tcl_GetStringResult(interp_); }
    std::string errorCode() {
        Tcl_Obj* options = Tcl_GetReturnOptions(interp_, TCL_ERROR);
        Tcl_IncrRefCount(options);
        Tcl_Obj* key = Tcl_NewStringObj("-errorcode", -1);
        Tcl_IncrRefCount(key);
        Tcl_Obj* code = nullptr;
        // Without an interpreter the lookup cannot overwrite the result under test. The value
        // found is borrowed from the dictionary, which is why its text is copied before the
        // references are dropped.
        Tcl_DictObjGet(nullptr, options, key, &code);
        std::string text = code ? Tcl_GetString(code) : "";
        Tcl_DecrRefCount(key);
        Tcl_DecrRefCount(options);
        return text;
    }

    TgTclInterp wrapper_;
    Tcl_Interp* interp_ = nullptr;
};

TEST_F(TclErrorStackTest, MessagesBecomeTheResultNewestFirstAndComeBackInOrder) {
    handler().add(Message(WARNING, 23, MessageTemplate("first")));
    handler().add(Message(ERROR, 11006, MessageTemplate("second, 100%% sure")));
    handler().add(Message(MESSAGE, 210048, MessageTemplate("third")));
    std::vector<Posted> before = posted();

    // The handler holds the oldest message first and the result shows the newest first. Numbers
    // are padded to six digits, 23 becoming 000023, and the template's %% comes out as one percent
    // sign.
    EXPECT_EQ(reportMessagesToTcl(), TCL_ERROR);
    EXPECT_EQ(result(), "MESSAGE [210048]: third\n"
                        "ERROR [011006]: second, 100% sure\n"
                        "WARNING [000023]: first");
    EXPECT_EQ(errorCode(), "ErrorStack {{MESSAGE 210048 third} {ERROR 011006 {second, 100% sure}} "
                           "{WARNING 000023 first}}");
    EXPECT_EQ(handler().count(), 0);

    // Taking the error back reverses the list again, so the messages return in the order they were
    // added. The result is left as it was, unlike after a plain Tcl error, which leaves it empty.
    takeTclError();
    EXPECT_EQ(posted(), before);
    EXPECT_EQ(result(), "MESSAGE [210048]: third\n"
                        "ERROR [011006]: second, 100% sure\n"
                        "WARNING [000023]: first");
}

// A local name the system's text cannot hold reaches the script and the
// console as written, also after it came back from the script.
TEST_F(TclErrorStackTest, ALocalNameReachesTheResultAndTheConsoleAsWritten) {
    const std::string before = Tcl_GetEncodingName(nullptr);
    ASSERT_EQ(Tcl_SetSystemEncoding(nullptr, "utf-8"), TCL_OK);
    // Four Cyrillic letters of two UTF-8 bytes each. The message text holds them as the escapes
    // below, U+0421 for the bytes D0 A1.
    const std::string written = "\xD0\xA1\xD1\x87\xD1\x91\xD1\x82";
    const std::string escaped = "\\u0421\\u0447\\u0451\\u0442";
    handler().add(ERROR, 11017) << shownLocalName((written + "/x").c_str());
    const std::string text = "The file '" + escaped + "/x' cannot be opened for reading.";
    const std::string asWritten = "The file '" + written + "/x' cannot be opened for reading.";
    EXPECT_EQ(posted(), (std::vector<Posted>{{ERROR, 11017, text}}));

    // The second round sends what the first one took back, so an escape doubled or lost on the way
    // would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(consoleText(handler()[0]->textTemplate()).chars(), asWritten);
        reportMessagesToTcl();
        EXPECT_EQ(result(), "ERROR [011017]: " + asWritten);
        takeTclError();
        EXPECT_EQ(posted(), (std::vector<Posted>{{ERROR, 11017, text}}));
    }
    handler().clear();

    // Here the name arrives in a plain Tcl error and not through shownLocalName; it must be
    // escaped in the message and readable on the console all the same.
    Tcl_Obj* script = Tcl_NewStringObj(("error {no " + written + "}").c_str(), -1);
    Tcl_IncrRefCount(script);
    ASSERT_EQ(Tcl_EvalObjEx(interp_, script, 0), TCL_ERROR);
    Tcl_DecrRefCount(script);
    takeTclError();
    ASSERT_EQ(handler().count(), 1);
    EXPECT_EQ(handler()[0]->text().chars(), "Tcl error: no " + escaped);
    EXPECT_EQ(consoleText(handler()[0]->textTemplate()).chars(), "Tcl error: no " + written);
    Tcl_SetSystemEncoding(nullptr, before.c_str());
}

TEST_F(TclErrorStackTest, NoMessagesGiveAnEmptyStack) {
    reportMessagesToTcl();
    EXPECT_EQ(result(), "");
    EXPECT_EQ(errorCode(), "ErrorStack {}");
}

TEST_F(TclErrorStackTest, ScriptCatchesTheErrorStack) {
    Tcl_CreateObjCommand(
        interp_, "failing",
        [](ClientData, Tcl_Interp*, int, Tcl_Obj* const*) {
            // report() puts the message into the handler and returns TCL_ERROR;
            // reportMessagesToTcl then moves it into the result, where the script can catch it.
            return (TclError(210048) << "no luck").report() == TCL_ERROR ? reportMessagesToTcl()
                                                                         : TCL_OK;
        },
        nullptr, nullptr);
    // The indices 1 0 1 pick the message list, its newest entry and that entry's number.
    ASSERT_EQ(Tcl_Eval(interp_,
                       "catch failing m; list [string match {ERROR \\[210048\\]: *no luck} "
                       "$m] [lindex $errorCode 0] [lindex $errorCode 1 0 1]"),
              TCL_OK);
    EXPECT_EQ(result(), "1 ErrorStack 210048");
}

// The error's information begins with the messages' text, as that of Tcl's
// own errors begins with theirs, wherever the error is read.
TEST_F(TclErrorStackTest, TheErrorInformationBeginsWithTheMessages) {
    const std::string text = "ERROR [210021]: ";
    struct Case {
        const char* script; // leaves the information in ::seen
        const char* after;  // what the information holds after the text's line
    } cases[] = {
        {"catch {List nosuch}; set ::seen $::errorInfo", "    while executing\n\"List nosuch\""},
        {"proc hook {} {List nosuch}; catch hook; set ::seen $::errorInfo",
         "    while executing\n\"List nosuch\"\n    (procedure \"hook\" line 1)"},
        {"proc bgerror {m} {set ::seen $::errorInfo}; after 0 {List nosuch}; vwait ::seen; set "
         "::seen",
         "    while executing\n\"List nosuch\"\n    (\"after\" script)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(Tcl_Eval(interp_, c.script), TCL_OK) << result();
        const std::string seen = result();
        EXPECT_EQ(seen.substr(0, text.size()), text);
        // The message's own wording on the first line is not compared. The check starts after the
        // first line break and is cut to the expected length, so further lines may follow. Without
        // a line break it gets an empty text and fails.
        const std::string::size_type end = seen.find('\n');
        EXPECT_EQ(
            seen.substr(end == std::string::npos ? seen.size() : end + 1, std::strlen(c.after)),
            c.after);
        Tcl_Eval(interp_, "catch {rename bgerror {}}; catch {rename hook {}}");
    }
    handler().clear();
}

TEST_F(TclErrorStackTest, PlainTclErrorIsTakenAsOneMessage) {
    ASSERT_EQ(Tcl_Eval(interp_, "set nosuch"), TCL_ERROR);
    takeTclError();
    ASSERT_EQ(handler().count(), 1);
    EXPECT_EQ(handler()[0]->severity(), ERROR);
    EXPECT_EQ(handler()[0]->number(), 210048);
    EXPECT_NE(
        std::string(handler()[0]->text().chars()).find("can't read \"nosuch\": no such variable"),
        std::string::npos);
    EXPECT_EQ(result(), "");
}

// A code that merely begins with the word ErrorStack counts as a damaged stack and gives 210090,
// not as a plain Tcl error, which would give 210048.
TEST_F(TclErrorStackTest, MalformedStacks) {
    struct Case {
        const char* code;
        std::vector<int> numbers;
    } cases[] = {
        // Newest first: the older triples after the bad one are added, then
        // 210090; the newer one before it is not.
        {"ErrorStack {{ERROR 000001 a} {bad} {WARNING 000002 b}}", {2, 210090}},
        {"ErrorStack {} extra", {210090}},
        {"ErrorStack {\"x}", {210090}},
        {"ErrorStackless", {210090}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        handler().clear();
        // The command is built as a list so that each code reaches "error" as one word, however
        // unbalanced its quotes are. The empty third word stands for the error information.
        Tcl_Obj* words[4] = {Tcl_NewStringObj("error", -1), Tcl_NewStringObj("text", -1),
                             Tcl_NewObj(), Tcl_NewStringObj(c.code, -1)};
        Tcl_Obj* command = Tcl_NewListObj(4, words);
        Tcl_IncrRefCount(command);
        ASSERT_EQ(Tcl_EvalObjEx(interp_, command, 0), TCL_ERROR);
        Tcl_DecrRefCount(command);
        takeTclError();
        std::vector<int> numbers;
        for (const Posted& p : posted()) {
            numbers.push_back(p.number);
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(result(), "text");
    }
}

TEST_F(TclErrorStackTest, TclErrorReportsItsFilledMessage) {
    TclError error(210048);
    error << "seven" << 7;
    EXPECT_EQ(error.report(), TCL_ERROR);
    ASSERT_EQ(handler().count(), 1);
    EXPECT_EQ(handler()[0]->number(), 210048);
    EXPECT_EQ(handler()[0]->severity(), ERROR);
    EXPECT_NE(std::string(handler()[0]->text().chars()).find("seven"), std::string::npos);

    // Built from a text instead of a number, the message has number 0. It goes behind the first
    // one, since report() adds to the handler without clearing it.
    TclError literal(String("plain text"));
    literal.report();
    EXPECT_EQ(handler()[1]->number(), 0);
    EXPECT_EQ(std::string(handler()[1]->text().chars()), "plain text");
}

TEST_F(TclErrorStackTest, TclErrorWithoutNumberTakesTheTclError) {
    Tcl_Eval(interp_, "error {went wrong}");
    // Without a number there is no message yet; report() fetches the interpreter's error, which
    // comes in as 210048.
    TclError error;
    EXPECT_EQ(error.message(), nullptr);
    EXPECT_EQ(error.report(), TCL_ERROR);
    ASSERT_EQ(handler().count(), 1);
    EXPECT_EQ(handler()[0]->number(), 210048);
}

// raise() adds its message and reports the whole handler at once, so the earlier warning goes into
// the same result, below the newer error, and the handler is left empty.
TEST_F(TclErrorStackTest, TclExceptionRaisesAtOnce) {
    handler().add(Message(WARNING, 5, MessageTemplate("earlier")));
    EXPECT_EQ(TclException(String("now")).raise(), TCL_ERROR);
    EXPECT_EQ(result(), "ERROR [000000]: now\nWARNING [000005]: earlier");
    EXPECT_EQ(handler().count(), 0);
}

TEST_F(TclErrorStackTest, WrapperInstallsAHandlerThatPrintsIntoTheResult) {
    ASSERT_NE(dynamic_cast<TclExHdlr*>(&handler()), nullptr);
    handler().add(Message(ERROR, 42, MessageTemplate("into the result")));
    // Printing does not use the messages up: the text goes into the Tcl result, and the message
    // stays in the handler.
    handler().printMessages();
    EXPECT_EQ(result(), "ERROR [000042]: into the result");
    EXPECT_EQ(handler().count(), 1);
}

// A handler must still be usable after the wrapper's end; with no interpreter to take the text, it
// prints on standard error.
TEST(TclExHdlrTest, PrintsOnTheConsoleOnceTheInterpreterIsGone) {
    { TgTclInterp wrapper; }
    EXPECT_EQ(TgTclGlobs::interp, nullptr);
    ExceptionHandler& handler = currentExceptionHandler();
    handler.clear();
    handler.add(Message(ERROR, 42, MessageTemplate("on the console")));
    testing::internal::CaptureStderr();
    handler.printMessages();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR [000042]: on the console\n");
    handler.clear();
}

// The statement runs in a child process, so the stop does not end the test program. Index 9 lies
// outside the three characters of "abc", and the message must appear on standard error although an
// interpreter could take it.
TEST(TclExHdlrDeathTest, FatalStopPrintsOnTheConsoleWhileTheInterpreterLives) {
    TgTclInterp wrapper;
    EXPECT_DEATH(
        {
            String text("abc");
            text[9] = 'x';
        },
        "FATAL \\[011002\\]");
}

// Each of Tcl's panics for want of memory ends in the program's
// out-of-memory stop; any other panic is Tcl's own and aborts.
TEST(TclExHdlrDeathTest, TclsPanicsForMemoryEndInTheOutOfMemoryStop) {
    TgTclInterp wrapper;
    const char* const forMemory[] = {
        "unable to alloc %u bytes",
        "unable to realloc %u bytes, %s line %d",
        "alloc: could not allocate new cache",
        "could not allocate lock",
        "unable to allocate TSDTable",
        "unable to reallocate TSDTable",
        "unable to set global TSD value",
        "unable to create pthread key!",
        "max size for a Tcl value (%d bytes) exceeded",
        "max size of Tcl literal array (%d literals) exceeded",
        "%s: unable to start notifier thread",
    };
    for (const char* format : forMemory) {
        SCOPED_TRACE(format);
        // Exit code 1 with message 010000 marks the program's own stop; a panic left to Tcl ends
        // by SIGABRT, as the last check expects.
        EXPECT_EXIT(Tcl_Panic(format, 1u, "here", 3), testing::ExitedWithCode(1),
                    "FATAL \\[010000\\]");
    }
    EXPECT_EXIT(Tcl_Panic("bytecode %s is broken", "here"), testing::KilledBySignal(SIGABRT),
                "bytecode here is broken");
}

// Here box is all that reaches standard error and seen is what the script's handler stored.
// Without tgtkerror the trace is printed, a working one silences it, and one that fails has both
// errors printed. In each case the result is empty afterwards.
TEST_F(TclErrorStackTest, BackgroundErrors) {
    struct Case {
        const char* handlerScript;
        std::string box;
        const char* seen;
    } cases[] = {
        {"", "Error: boom\n    while executing\n\"error boom\"\n", ""},
        {"proc tgtkerror {m} {set ::seen $m}", "", "boom"},
        {"proc tgtkerror {m} {error nope}",
         "Error: tgtkerror failed to handle background error.\n    Original error: boom\n"
         "    Error in tgtkerror: nope\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handlerScript);
        Tcl_Eval(interp_, "catch {rename tgtkerror {}}; set ::seen {}");
        Tcl_Eval(interp_, c.handlerScript);
        ASSERT_EQ(Tcl_Eval(interp_, "error boom"), TCL_ERROR);
        testing::internal::CaptureStderr();
        reportBackgroundError();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.box);
        EXPECT_EQ(result(), "");
        EXPECT_STREQ(Tcl_GetVar(interp_, "seen", TCL_GLOBAL_ONLY), c.seen);
    }
}

// The global slot is null before the wrapper is built and again after it is gone. The debug
// command is there from the start and answers 0.
TEST(TgTclInterpTest, SlotLivesWithTheWrapper) {
    EXPECT_EQ(TgTclGlobs::interp, nullptr);
    {
        TgTclInterp wrapper;
        ASSERT_NE(TgTclGlobs::interp, nullptr);
        ASSERT_EQ(Tcl_Eval(TgTclGlobs::interp, "list [info commands debug] [debug]"), TCL_OK);
        EXPECT_STREQ(Tcl_GetStringResult(TgTclGlobs::interp), "debug 0");
    }
    EXPECT_EQ(TgTclGlobs::interp, nullptr);
}

} // namespace
