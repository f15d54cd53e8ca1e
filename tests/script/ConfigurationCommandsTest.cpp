// The configuration, path and message commands: their results, their
// numbered errors, and what they change (and leave alone) in the
// configuration.
#include "HostCommandFixture.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/ProcessEnvironment.h"
#include "tests/support/TestTree.h"

#include <filesystem>

namespace {

// Checks the commands that read and change the configuration, split paths and look up messages.
// Single answers and error numbers are table rows; the fixture tests after them handle what needs
// C++: values known only at run time, message texts, a store changed behind a command's back, and
// console output. Script commands and C++ checks work on the same process-wide environment store,
// so a test can prepare a variable on one side and examine it on the other. TEMP and the pending
// messages are process-wide too, so a test that changes TEMP has to put it back.
class ConfigurationCases : public HostCaseTest {};
// One test runs per row with a new fixture object, so a variable that a row reads is set in that
// row's own script.
TEST_P(ConfigurationCases, Behave) {
    runCase();
}

const char* const none = "";

// Some rules the rows pin down: path_name cuts at the last dot, so name.tar.gz has base "name.tar"
// and type "gz". A k5_var set without an access word stores PW, while get reports RW for an
// unknown variable. PO can be given once and then refuses further sets with 210044; RO and RW are
// refused outright with 210043. With "-context printer" the variable K5_y is stored as
// K5_y__printer, and a get with a context falls back to the plain name when no such entry exists.
// saveStatus answers -1 for an unknown variable.
const ScriptCase configurationCases[] = {
    // location
    {none, "location", ".", 0},
    {none, "location a . b", "a/b", 0},
    {none, "location {} b", "./b", 0},
    {none, "location a ./b", "a/b", 0},
    {none, "location a\\\\b c", "a/b/c", 0},
    {none, "location / x", "/x", 0},
    // isCommand: commands, classes and objects alike
    {none, "list [isCommand location] [isCommand TextSection] [isCommand List]", "1 1 1", 0},
    {none, "set l [List new]; list [isCommand $l] [isCommand nothing] [isCommand {}]", "1 0 0", 0},
    {none, "list [isCommand BasicFS::exists] [isCommand ::BasicFS::exists]", "1 1", 0},
    {none, "isCommand", "", 210065},
    {none, "isCommand a b", "", 210065},
    // path_name
    {none, "path_name file /x/y/name", "name", 0},
    {none, "path_name file /x/y/name.tar.gz", "name.tar.gz", 0},
    {none, "path_name base /x/y/name.tar.gz", "name.tar", 0},
    {none, "path_name type /x/y/name.tar.gz", "gz", 0},
    {none, "path_name type /x/y/name", "", 0},
    {none, "path_name directory /x/y/name.c", "/x/y", 0},
    {none, "path_name directory name.c", ".", 0},
    {none, "path_name directory \\\\x\\\\name.c", "/x", 0},
    {none, "path_name file a/b.c ignored words", "b.c", 0},
    {none, "path_name concat /x name c", "/x/name.c", 0},
    {none, "path_name concat {} name c", "./name.c", 0},
    {none, "path_name concat /x name", "/x/name", 0},
    {none, "path_name concat /x", "", 210046},
    {none, "path_name file", "", 210046},
    {none, "path_name concat a b c d", "", 210046},
    {none, "path_name size /x", "", 210047},
    // versionInfo
    {none, "versionInfo majorVersion", "7", 0},
    {none, "versionInfo minorVersion", "1", 0},
    {none, "versionInfo maintVersion", "1", 0},
    {none, "versionInfo dateLabel", "Fri Nov 28 19:32:56  1997", 0},
    {none, "string match V7.1.1* [versionInfo versionLabel]", "1", 0},
    {none, "versionInfo", "", 210067},
    {none, "versionInfo build", "", 210067},
    {none, "versionInfo majorVersion minorVersion", "", 210067},
    // k5_msg: the template with its placeholders still open
    {none, "k5_msg get 210044", "The configuration variable \"%\" cannot be changed.", 0},
    {none, "k5_msg get 210999", "(Message not available)", 0},
    // A module without a message file is an answer, not a failure left
    // behind for the next error to show.
    {none, "k5_msg get 999001; catch {isCommand} r; set r",
     "ERROR [210065]: isCommand takes one command name.", 0},
    {none, "k5_msg get 210044x", "The configuration variable \"%\" cannot be changed.", 0},
    {none, "k5_msg get", "", 210088},
    {none, "k5_msg put 210044", "", 210021},
    // get
    {none, "set v 1; get v", "1", 0},
    {none, "get missing", "", 0},
    {none, "get missing fallback", "fallback", 0},
    {none, "set a(x) 1; list [get a(x)] [get a(y) none]", "1 none", 0},
    {none, "proc p {} {set local 2; get local}; p", "2", 0},
    {none, "set g 1; proc p {} {get g none}; p", "none", 0},
    {none, "get", "", 210066},
    {none, "get a b c", "", 210066},
    // k5_var set and get
    {none, "k5_var set K5_x 1; k5_var get K5_x", "1", 0},
    {none, "k5_var set K5_x 1; k5_var get K5_X", "1", 0},
    {none, "k5_var get K5_never", "", 0},
    {none, "k5_var set K5_x 1; k5_var get K5_x kind; set kind", "PW", 0},
    {none, "k5_var set K5_x 1 PO; k5_var get K5_x kind; set kind", "PO", 0},
    {none, "k5_var get K5_never kind; set kind", "RW", 0},
    {none, "k5_var set K5_x 1 RO", "", 210043},
    {none, "k5_var set K5_x 1 RW", "", 210043},
    {none, "catch {k5_var set K5_x 1 RO}; k5_var get K5_x", "", 0},
    {none, "k5_var set K5_x 1 PO; k5_var set K5_x 2", "", 210044},
    {none, "k5_var set K5_x 1 PO; catch {k5_var set K5_x 2}; k5_var get K5_x", "1", 0},
    {none, "k5_var set K5_x", "", 210042},
    {none, "k5_var set K5_x 1 -context", "", 210042},
    {none, "k5_var get", "", 210042},
    {none, "k5_var get K5_x -context", "", 210042},
    {none, "k5_var", "", 210042},
    {none, "k5_var get a b c d e f", "", 210042},
    // per-tool variables
    {none,
     "k5_var set K5_x plain; k5_var set K5_x tool -context printer; "
     "list [k5_var get K5_x -context printer] [k5_var get K5_x] "
     "[k5_var get K5_x -context other]",
     "tool plain plain", 0},
    {none, "k5_var set K5_y 1 -context printer; list [k5_var get K5_y] [k5_var get K5_y__printer]",
     "{} 1", 0},
    {none, "k5_var set K5_x 1 -context printer PO; k5_var get K5_x -context printer kind; set kind",
     "PO", 0},
    {none, "k5_var set K5_x 1 PO -context printer; k5_var get K5_x kind -context printer; set kind",
     "PO", 0},
    {none, "k5_var set K5_x 1 -context printer RO", "", 210043},
    // saveStatus
    {none, "k5_var saveStatus K5_never", "-1", 0},
    {none, "k5_var set K5_x 1; k5_var saveStatus K5_x", "1", 0},
    {none, "k5_var set K5_x 1; k5_var saveStatus K5_x no; k5_var saveStatus K5_x", "0", 0},
    {none,
     "k5_var set K5_x 1; k5_var saveStatus K5_x 0; k5_var saveStatus K5_x true; "
     "k5_var saveStatus K5_x",
     "1", 0},
    {none, "k5_var saveStatus K5_never 1", "", 210056},
    {none, "k5_var set K5_x 1; k5_var saveStatus K5_x maybe", "", 210056},
    {none, "k5_var saveStatus", "", 210056},
    // foreach over the process configuration
    {none,
     "k5_var set K5_loop 1; set seen 0; "
     "k5_var foreach v {if {$v eq {K5_loop}} {set seen 1}}; set seen",
     "1", 0},
    {none, "set n 0; k5_var foreach v {incr n; break}; set n", "1", 0},
    {none, "set n 0; k5_var foreach v {incr n; continue; set n 100}; expr {$n > 1}", "1", 0},
    {none, "k5_var foreach v {set last x}", "x", 0},
    {none, "k5_var foreach v {error stop}", "", 210048},
    {none, "proc p {} {k5_var foreach v {return early}; return late}; p", "early", 0},
    {none, "k5_var foreach v", "", 210055},
    {none, "k5_var foreach v a b c", "", 210055},
    {none, "set n 0; k5_var foreach v {k5_var set K5_new$n 1; incr n}; expr {$n > 0}", "1", 0},
    // foreach over a file
    {"set f [open $dir/conf.txt w]; puts $f {K5_a=1;RW}; puts $f {K5_b=2;RW}; close $f",
     "set names {}; k5_var foreach v $dir/conf.txt {lappend names $v}; lsort $names", "K5_a K5_b",
     0},
    {none, "k5_var foreach v $dir/missing.txt {}", "", 210064},
    // save and the user file
    {none, "k5_var kadmoUserEnv extra", "", 210063},
    {none, "k5_var save extra", "", 210056},
    {none,
     "k5_var set K5_saved 42; k5_var save; set f [open [k5_var kadmoUserEnv]]; "
     "set text [read $f]; close $f; string match *K5_saved=42* $text",
     "1", 0},
    {none, "file mkdir [k5_var kadmoUserEnv]; k5_var set K5_saved 42; k5_var save", "", 210057},
    {none, "k5_var unknown", "", 210045},
    // k5_path_name: installed files under the scratch root
    {"file mkdir $dir/etc; close [open $dir/etc/prolog.ps w]",
     "expr {[k5_path_name etc prolog.ps] eq \"$dir/etc/prolog.ps\"}", "1", 0},
    {"file mkdir $dir/etc; close [open $dir/etc/prolog w]",
     "expr {[k5_path_name etc prolog] eq \"$dir/etc/prolog\"}", "1", 0},
    {"file mkdir $dir/etc; close [open $dir/etc/prolog.ps w]", "k5_path_name etc prolog", "",
     210040},
    {none, "k5_path_name etc missing.ps", "", 210040},
    {none, "k5_path_name etc", "", 210039},
    // args_file
    {none,
     "set p [args_file {a {b c} {}}]; set f [open $p]; set text [read $f]; close $f; "
     "file delete $p; set text",
     "a\nb c\n\n", 0},
    {none, "args_file \"{unbalanced\"", "", -1},
    {none, "args_file", "", 210041},
};

// The BasicFS table uses the same prefix; the fixture name keeps the two groups of tests apart.
INSTANTIATE_TEST_SUITE_P(HostCommands, ConfigurationCases, ::testing::ValuesIn(configurationCases));

// Gives the tests without a table row a fixture that expects no parameter.
class ConfigurationCommandTest : public HostCommandTest {};

TEST_F(ConfigurationCommandTest, KadmoUserEnvNamesTheUserFile) {
    // The expected path comes from the fixture at run time, so it cannot stand in the constant
    // table.
    EXPECT_EQ(ok("k5_var kadmoUserEnv"), world.userFile());
}

TEST_F(ConfigurationCommandTest, ReadOnlyVariableIsNamedAndKept) {
    // Set directly in the store, because "k5_var set" refuses the RO access word and could not
    // create such a variable.
    ASSERT_EQ(globalEnvironment().set("K5_fixed", "old", K5_RO), 0);
    EXPECT_EQ(failure("k5_var set K5_fixed new"), 210044);
    EXPECT_EQ(errorTexts().front(), "The configuration variable \"K5_fixed\" cannot be changed.");
    // Read from the store rather than through k5_var, which shows that the refused set left the
    // stored value alone.
    EXPECT_EQ(globalEnvironment().find("K5_fixed")->value, "old");
}

// A trace command that takes the variables out of the process store, as a
// store that is replaced and destroyed does.
int emptyStore(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    // Runs in the middle of another command, while Tcl is writing the traced variable. The words
    // Tcl appends to a trace command are ignored.
    globalEnvironment().clear(1);
    return TCL_OK;
}

// With a variable name as its last word, get also writes the access kind into that variable, and
// the write trace runs before get has answered. The value must therefore be taken out of the store
// before that write: K5_x is "old", writing "PW" to kind empties the store, and the answer still
// has to be "old". A get that held on to the stored entry would read a destroyed one.
TEST_F(ConfigurationCommandTest, GetAnswersTheValueReadBeforeTheAccessVariableIsSet) {
    Tcl_CreateObjCommand(interp, "emptyStore", emptyStore, nullptr, nullptr);
    EXPECT_EQ(ok("k5_var set K5_x old; trace add variable kind write emptyStore; "
                 "list [k5_var get K5_x kind] $kind"),
              "old PW");
    // Proves that the trace did run; without this the test would also pass if the store had never
    // been emptied.
    EXPECT_EQ(globalEnvironment().find("K5_x"), nullptr);
}

// Both failures carry the same number, so only the text shows how the name was split: "prolog.ps"
// into "prolog" and "ps", and "prolog" into itself and an empty extension.
TEST_F(ConfigurationCommandTest, PathNameFoundMessageNamesItsParts) {
    EXPECT_EQ(failure("k5_path_name etc prolog.ps"), 210040);
    EXPECT_EQ(errorTexts().front(),
              "No installed file of base name \"prolog\" and extension \"ps\" was found in \"etc\".");
    EXPECT_EQ(failure("k5_path_name etc prolog"), 210040);
    EXPECT_EQ(errorTexts().front(),
              "No installed file of base name \"prolog\" and extension \"\" was found in \"etc\".");
}

TEST_F(ConfigurationCommandTest, ArgsFileThatCannotBeWrittenFails) {
    // Temporary files go into "TEMP"; one that does not exist cannot hold
    // the file.
    const char* previous = lookupProcessEnvironment("TEMP");
    // Copied before the change, so that restoring does not depend on the looked-up pointer staying
    // valid.
    std::string saved = previous != nullptr ? previous : "";
    setProcessEnvironment("TEMP", (tree() / "missing").c_str());
    // The outcome is only stored here and checked after TEMP is restored, so that no check can end
    // the test while the changed value is in place.
    int code = eval("args_file {a b}");
    if (previous != nullptr) {
        setProcessEnvironment("TEMP", saved.c_str());
    } else {
        // A variable that was not set is removed again, since setting it to an empty text would
        // leave it defined.
        unsetProcessEnvironment("TEMP");
    }
    EXPECT_EQ(code, TCL_ERROR) << result();
    // The newest message comes first, so this is the number of the last failure posted.
    EXPECT_EQ(errorNumbers().front(), 10202) << result();
}

} // namespace

TEST_F(ConfigurationCommandTest, ASaveThatSkippedASettingSaysSoAndFailsNothingAfterIt) {
    // A name with a blank cannot be written so that it reads back: the save
    // does the rest, shows its warning and leaves nothing for the next
    // command, which a script would otherwise retry after doing its work.
    ok("k5_var set {K5_sp ace} v PW; k5_var set K5_kept 7");
    // Capturing starts after the variables are set, so the console text holds only what the save
    // writes.
    testing::internal::CaptureStderr();
    // The skipped setting costs a warning only; the save itself still succeeds.
    EXPECT_EQ(eval("k5_var save"), TCL_OK) << result();
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("WARNING [11035]"), std::string::npos) << console;
    // The warning was shown and then dropped. Left pending, it could be taken for a failure of the
    // next command.
    EXPECT_EQ(currentExceptionHandler().count(), 0);
    // Defining a class, creating an object and calling a method right after the save shows that
    // none of these steps picks up the warning.
    EXPECT_EQ(ok("Class Probe : Object {}; Probe new p; p objType"), "Probe");
    EXPECT_EQ(ok("k5_var get K5_kept"), "7");
}

// The table above checks error numbers; here the words put into the messages are checked as well.
// For "registry get" the text must contain: words given: "get".
TEST_F(ConfigurationCommandTest, EveryUsageMessageIsFilledIn) {
    struct Case {
        const char* script;
        int number;
        const char* text;
    };
    const Case cases[] = {
        {"k5_msg set 5", 210021, "The method \"set\" is not defined in class \"k5_msg\"."},
        {"registry", 210068, "words given: \"\""},
        {"registry get", 210068, "words given: \"get\""},
        {"registry delete HKEY_CURRENT_USER", 210068, "words given: \"delete HKEY_CURRENT_USER\""},
        {"registry rename HKEY_CURRENT_USER Software", 210068, "words given: \"rename HKEY_CURRENT_USER Software\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(failure(c.script), c.number);
        const std::string text = errorTexts().front();
        // A search rather than a comparison, because the registry rows give only the part of the
        // message that repeats the words.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        // A percent sign marks an open place in a message template, so one that is left over means
        // a word was not filled in. This works because none of the scripts contains a percent sign
        // itself.
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
    }
}
