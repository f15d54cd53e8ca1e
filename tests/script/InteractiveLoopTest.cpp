// The interactive loop, run in-process on standard channels swapped for
// files: prompts and continuation prompts, echo only when interactive, errors
// always, failing prompt scripts, input that ends early. "exit" is redefined
// so that the loop's final "exit 0" returns and the loop answers 1.
#include "script/InteractiveLoop.h"
#include "script/TgTclInterp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InteractiveLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zidirid-loop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        interp_ = TgTclGlobs::interp;
        // Register the real standard channels first, so that the swapped ones
        // are the only ones registered below.
        Tcl_Eval(interp_, "fconfigure stdout; fconfigure stderr; fconfigure stdin");
        Tcl_Eval(interp_, "proc exit {args} {set ::exitArgs $args}");
    }

    void TearDown() override {
        for (auto [type, channel] : saved_) {
            Tcl_SetStdChannel(channel, type);
        }
        saved_.clear();
        // A command may have closed a swapped channel: find them by name.
        for (const std::string& name : swapped_) {
            if (Tcl_Channel channel = Tcl_GetChannel(interp_, name.c_str(), nullptr)) {
                Tcl_UnregisterChannel(interp_, channel);
            }
        }
        swapped_.clear();
        std::string command = "rm -rf " + directory_;
        std::system(command.c_str());
    }

    // Runs the loop over the given input; answers the loop's result.
    int run(const std::string& input, bool interactive) {
        std::ofstream(directory_ + "/in") << input;
        swap(TCL_STDIN, "in", "r");
        swap(TCL_STDOUT, "out", "w");
        swap(TCL_STDERR, "err", "w");
        int result = interactiveLoop(interp_, interactive);
        for (const std::string& name : swapped_) {
            if (Tcl_Channel channel = Tcl_GetChannel(interp_, name.c_str(), nullptr)) {
                Tcl_Flush(channel);
            }
        }
        if (Tcl_Channel channel = Tcl_GetStdChannel(TCL_STDOUT)) {
            Tcl_Flush(channel);
        }
        return result;
    }

    std::string output() { return readFile(directory_ + "/out"); }
    std::string errors() { return readFile(directory_ + "/err"); }
    std::string global(const char* name) {
        const char* value = Tcl_GetVar(interp_, name, TCL_GLOBAL_ONLY);
        return value ? value : "<unset>";
    }

    TgTclInterp wrapper_;
    Tcl_Interp* interp_ = nullptr;
    std::string directory_;

private:
    void swap(int type, const char* name, const char* mode) {
        saved_[type] = Tcl_GetStdChannel(type);
        Tcl_Channel channel =
            Tcl_OpenFileChannel(nullptr, (directory_ + "/" + name).c_str(), mode, 0600);
        ASSERT_NE(channel, nullptr);
        Tcl_RegisterChannel(interp_, channel);
        Tcl_SetStdChannel(channel, type);
        swapped_.push_back(Tcl_GetChannelName(channel));
    }

    std::map<int, Tcl_Channel> saved_;
    std::vector<std::string> swapped_;
};

TEST_F(InteractiveLoopTest, CommandOverSeveralLinesRunsOnceWithContinuationPrompt) {
    EXPECT_EQ(run("if 1 {\nincr ::n\n}\n", true), 1);
    EXPECT_EQ(global("n"), "1");
    EXPECT_EQ(output(), "% > > 1\n% ");
    EXPECT_EQ(global("exitArgs"), "0");
}

TEST_F(InteractiveLoopTest, EmptyInputEvaluatesNothingAndExitsWithZero) {
    EXPECT_EQ(run("", true), 1);
    EXPECT_EQ(output(), "% ");
    EXPECT_EQ(global("exitArgs"), "0");
}

TEST_F(InteractiveLoopTest, EchoOnlyWhenInteractiveErrorsAlways) {
    const std::string input = "set a {}\nerror oops\nset b 2\n";
    struct Case {
        bool interactive;
        const char* output;
    } cases[] = {{true, "% % % 2\n% "}, {false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interactive);
        TearDown();
        SetUp();
        run(input, c.interactive);
        EXPECT_EQ(output(), c.output);
        EXPECT_EQ(errors(), "oops\n");
        EXPECT_EQ(global("b"), "2");
    }
}

TEST_F(InteractiveLoopTest, PromptVariablesReplaceTheDefaults) {
    Tcl_Eval(interp_, "set tcl_prompt1 {puts -nonewline {new: }}; "
                      "set tcl_prompt2 {puts -nonewline {more: }}");
    run("list {a\nb}\n", true);
    EXPECT_EQ(output(), "new: more: {a\nb}\nnew: ");
}

TEST_F(InteractiveLoopTest, FailingPromptScriptFallsBackToTheDefault) {
    Tcl_Eval(interp_, "set tcl_prompt1 {error {no prompt}}");
    run("", true);
    EXPECT_EQ(errors(), "no prompt\n");
    EXPECT_EQ(output(), "% ");
    EXPECT_NE(global("errorInfo").find("\n    (script that generates prompt)"), std::string::npos);
}

TEST_F(InteractiveLoopTest, IncompleteCommandAtEndOfInputIsDiscarded) {
    run("set z 1\nset z {\n2\n", false);
    EXPECT_EQ(global("z"), "1");
    EXPECT_EQ(global("exitArgs"), "0");
}

TEST_F(InteractiveLoopTest, LastLineWithoutLineEndStillRuns) {
    run("set last 7", false);
    EXPECT_EQ(global("last"), "7");
}

TEST_F(InteractiveLoopTest, CommandThatReplacesStandardOutputIsHonoured) {
    // Tcl makes the next channel opened the standard output once it is
    // closed; the loop's prompts and echoes must follow it.
    const std::string other = directory_ + "/other";
    run("close stdout\nset ch [open " + other + " w]\nset x 5\n", true);
    EXPECT_EQ(output(), "% ");
    EXPECT_EQ(readFile(other), "stdout\n% 5\n% ");
}

} // namespace
