// The "BasicFS::" commands: each answers its helper's result, and fails with
// the helper's messages (newest first) when the helper posted any. Failures
// are made with missing directories and with files standing where
// directories are expected.
#include "HostCommandFixture.h"

#include <algorithm>
#include <filesystem>

namespace {

// Checks the BasicFS commands in two ways. Most behaviour sits in a table whose rows each pass
// through the one parameterized test, as a setup script, a script under test and the expected
// answer. The fixture tests further down cover what a row cannot hold: the wording and order of
// the posted messages, the files that stay on disk after a tree removal, and the presence of the
// commands themselves. Scripts reach the scratch directory as $dir, while the C++ side reaches the
// same place through tree().
class BasicFSCases : public HostCaseTest {};
// GoogleTest builds a new fixture object for each row, so a row must create what it needs in its
// own setup script and cannot build on the row above it.
TEST_P(BasicFSCases, Behave) {
    runCase();
}

const char* const none = "";
// A file "f" (mode 0644, text "text"), an empty directory "d", a directory
// "full" holding a file, and a file "file" where a directory might be
// looked for.
const char* const tree =
    "set h [open $dir/f w]; puts -nonewline $h text; close $h; file attributes $dir/f "
    "-permissions 0644; file mkdir $dir/d $dir/full; close [open $dir/full/x w]; "
    "close [open $dir/file w]";

// The last number is 0 for success, a message number for a numbered failure and -1 for a failure
// with Tcl's own text. Permissions are answered in decimal: 0644 is 6*64 + 4*8 + 4 = 420, 0600 is
// 384 and 0444 is 292. makeWritable on 0400 (256) adds the owner's write bit (128) and gives 384.
// In the removals the first optional word excuses a missing target and the second a removal that
// fails, so "removeFile $dir/d 0 1" answers 0 for a directory.
const ScriptCase basicFSCases[] = {
    // makeFile and touchFile
    {none, "list [BasicFS::makeFile $dir/new] [file size $dir/new]", "0 0", 0},
    {tree, "list [BasicFS::makeFile $dir/f] [file size $dir/f]", "0 0", 0},
    {none, "BasicFS::makeFile $dir/missing/new", "", 11018},
    {tree, "BasicFS::makeFile $dir/file/new", "", 11018},
    {tree, "file mtime $dir/f 0; list [BasicFS::touchFile $dir/f] [expr {[file mtime $dir/f] > 0}]",
     "0 1", 0},
    {none, "BasicFS::touchFile $dir/missing", "", 11034},
    // tmpFile
    {none,
     "set t [BasicFS::tmpFile]; set r [list [file exists $t] [file size $t]]; "
     "file delete $t; set r",
     "1 0", 0},
    // directories
    {none, "list [BasicFS::makeDir $dir/new] [file isdirectory $dir/new]", "0 1", 0},
    {tree, "BasicFS::makeDir $dir/d", "", 11022},
    {none, "BasicFS::makeDir $dir/missing/new", "", 11022},
    {none, "list [BasicFS::makeDirAll $dir/a/b/c] [file isdirectory $dir/a/b/c]", "0 1", 0},
    {tree, "BasicFS::makeDirAll $dir/d", "0", 0},
    {tree, "BasicFS::makeDirAll $dir/file/sub", "", 11022},
    {tree, "list [BasicFS::renameDir $dir/d $dir/e] [file isdirectory $dir/e]", "0 1", 0},
    {tree, "BasicFS::renameDir $dir/d $dir/full", "", 11025},
    {none, "BasicFS::renameDir $dir/missing $dir/e", "", 11025},
    // permissions
    {tree, "BasicFS::getPermissions $dir/f", "420", 0},
    {tree, "list [BasicFS::changePermissions $dir/f 0600] [BasicFS::getPermissions $dir/f]",
     "0 384", 0},
    {tree, "list [BasicFS::makeReadOnly $dir/f] [BasicFS::getPermissions $dir/f]", "0 292", 0},
    {tree,
     "BasicFS::changePermissions $dir/f 0400; list [BasicFS::makeWritable $dir/f] "
     "[BasicFS::getPermissions $dir/f]",
     "0 384", 0},
    {none, "BasicFS::getPermissions $dir/missing", "", 11013},
    {none, "BasicFS::changePermissions $dir/missing 0600", "", 11016},
    {none, "BasicFS::makeReadOnly $dir/missing", "", 11013},
    {none, "BasicFS::makeWritable $dir/missing", "", 11013},
    {tree, "BasicFS::changePermissions $dir/f rw", "expected integer but got \"rw\"", -1},
    // copies and renames
    {tree, "list [BasicFS::copyFile $dir/f $dir/g] [BasicFS::readFile $dir/g]", "0 text", 0},
    {none, "BasicFS::copyFile $dir/missing $dir/g", "", 11029},
    {tree, "BasicFS::copyFile $dir/f $dir/missing/g", "", 11029},
    {tree, "list [BasicFS::renameFile $dir/f $dir/g] [file exists $dir/f] [file exists $dir/g]",
     "0 0 1", 0},
    {tree, "BasicFS::renameFile $dir/f $dir/file", "", 11028},
    {tree, "catch {BasicFS::renameFile $dir/f $dir/file}; BasicFS::readFile $dir/f", "text", 0},
    // removals
    {tree, "list [BasicFS::removeFile $dir/f] [file exists $dir/f]", "0 0", 0},
    {none, "BasicFS::removeFile $dir/missing", "", 11027},
    {none, "BasicFS::removeFile $dir/missing 1", "0", 0},
    {tree, "BasicFS::removeFile $dir/d", "", 11027},
    {tree, "BasicFS::removeFile $dir/d 0 1", "0", 0},
    {tree, "BasicFS::removeFile $dir/f maybe", "expected boolean value but got \"maybe\"", -1},
    {tree, "list [BasicFS::removeDir $dir/d] [file exists $dir/d]", "0 0", 0},
    {tree, "BasicFS::removeDir $dir/full", "", 11024},
    {none, "BasicFS::removeDir $dir/missing yes", "0", 0},
    {tree, "BasicFS::removeDir $dir/full no true", "0", 0},
    {tree, "list [BasicFS::removeDirAll $dir/full] [file exists $dir/full]", "0 0", 0},
    {none, "BasicFS::removeDirAll $dir/missing", "", 11026},
    {none, "BasicFS::removeDirAll $dir/missing 0 1", "0", 0},
    // whole-file text
    {tree, "BasicFS::readFile $dir/f", "text", 0},
    {none, "BasicFS::readFile $dir/missing", "", 11017},
    {none, "list [BasicFS::writeFile $dir/w \"two\\nlines\"] [BasicFS::readFile $dir/w]",
     "0 {two\nlines}", 0},
    {none, "BasicFS::writeFile $dir/missing/w text", "", 11018},
    // existence, owner, listing
    {tree, "list [BasicFS::exists $dir/f] [BasicFS::exists $dir/d] [BasicFS::exists $dir/no]",
     "1 1 0", 0},
    {tree, "expr {[BasicFS::owner $dir/f] eq [file attributes $dir/f -owner]}", "1", 0},
    {none, "BasicFS::owner $dir/missing", "", 11013},
    {tree, "BasicFS::readDir $dir", "d f file full", 0},
    {tree, "lsort [BasicFS::readDir $dir 0]", "d f file full", 0},
    {tree, "BasicFS::readDir $dir/d", "", 0},
    {none, "BasicFS::readDir $dir/missing", "", 11026},
    {tree, "BasicFS::readDir $dir/file", "", 11026},
    {tree, "BasicFS::readDir $dir sorted", "expected integer but got \"sorted\"", -1},
    // word counts
    {none, "BasicFS::exists", "", 210023},
    {none, "BasicFS::exists a b", "", 210023},
    {none, "BasicFS::tmpFile x", "", 210023},
    {none, "BasicFS::copyFile a", "", 210023},
    {none, "BasicFS::removeFile a 0 0 0", "", 210023},
    {none, "BasicFS::readDir a 1 2", "", 210023},
    {none, "BasicFS::writeFile a", "", 210023},
};

// The generated tests are numbered by row position, so a row inserted in the middle shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(HostCommands, BasicFSCases, ::testing::ValuesIn(basicFSCases));

// The tests below take no table row, so they need a fixture without a parameter.
class BasicFSCommandTest : public HostCommandTest {};

TEST_F(BasicFSCommandTest, AFailureReportsTheSystemErrorAndTheNumberedMessage) {
    EXPECT_EQ(failure("BasicFS::makeFile $dir/missing/new"), 11018);
    std::vector<int> numbers = errorNumbers();
    // Two messages are expected: 11018 as the newest and the system error that caused it beneath.
    ASSERT_EQ(numbers.size(), 2u) << result();
    // The number is printed with six digits, so 11018 reads 011018. Only this first part is
    // compared, because the system error after it differs between platforms.
    std::string expected =
        "ERROR [011018]: The file '" + (tree() / "missing/new") + "' cannot be opened for writing.";
    EXPECT_EQ(result().substr(0, expected.size()), expected);
    // The leading newline in the pattern shows that the system error starts a line of its own
    // after the numbered message.
    EXPECT_NE(result().find("\nSYSERR ["), std::string::npos) << result();
}

// What stays of a directory "w" holding "f" and "b/sub/g" after a tree
// removal run inside it: "." and "b/sub/.." are emptied like any directory,
// but the directory itself cannot go, which force accepts; an empty word
// names no directory and removes nothing.
TEST_F(BasicFSCommandTest, RemoveDirAllEmptiesDotAndDotDotAndRefusesAnEmptyName) {
    struct Case {
        const char* name;
        int force;
        const char* answer; // the result, or the newest message: number and text
        // Paths relative to "w", listed in sorted order because they are compared with a sorted
        // list.
        std::vector<std::string> remains;
    };
    const std::vector<std::string> all{"b", "b/sub", "b/sub/g", "f"};
    const Case cases[] = {
        {".", 0, "011024 {The directory '.' cannot be removed.}", {}},
        {".", 1, "0", {}},
        {"b/sub/..", 0, "011024 {The directory 'b/sub/..' cannot be removed.}", {"b", "f"}},
        {"b/sub/..", 1, "0", {"b", "f"}},
        {"", 0, "011024 {The directory '' cannot be removed.}", all},
        {"", 1, "011024 {The directory '' cannot be removed.}", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'" + (c.force ? " with force" : ""));
        // A case may empty the directory, so each one starts from a newly built tree.
        std::filesystem::remove_all(tree() / "w");
        tree().makeDirectory("w/b/sub");
        tree().write("w/f", "");
        tree().write("w/b/sub/g", "");
        // The names are relative, so the script has to stand in "w" while the command runs. It
        // goes back before it ends, because the working directory belongs to the whole process and
        // "w" is deleted for the next case. The braces keep the empty name as a word of its own.
        const int code = eval("set here [pwd]; cd $dir/w; set r [catch {BasicFS::removeDirAll {" +
                              std::string(c.name) + "} 0 " + std::to_string(c.force) + "} m]; cd $here; set m");
        // The catch turns a failing command into a normal result, so this code only tells that the
        // surrounding script ran; the command's own answer is in m.
        ASSERT_EQ(code, TCL_OK) << result();
        if (std::string(c.answer) == "0") {
            EXPECT_EQ(result(), "0");
        } else {
            // Saved first, because the ok() calls below replace the interpreter's result.
            const std::string message = result();
            // The caught failure's errorCode is still set, since the successful commands after it
            // do not reset it. Its element 1 lists the messages, newest first; words 1 and 2 of a
            // message are its number and text, put together here as in "011024 {The directory '.'
            // cannot be removed.}".
            EXPECT_EQ(ok("lindex $errorCode 1 0 1") + " {" + ok("lindex $errorCode 1 0 2") + "}", c.answer)
                << message;
            EXPECT_NE(message.find("SYSERR"), std::string::npos) << message;
        }
        std::vector<std::string> remains;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree() / "w"))
            remains.push_back(std::filesystem::relative(entry.path(), tree() / "w").string());
        // Directory iteration has no fixed order, so the list is sorted before the comparison.
        std::sort(remains.begin(), remains.end());
        EXPECT_EQ(remains, c.remains);
    }
}

TEST_F(BasicFSCommandTest, WordCountMessageNamesTheCommand) {
    EXPECT_EQ(failure("BasicFS::exists"), 210023);
    // The second pair of quotes holds the words that were given, here none.
    EXPECT_EQ(errorTexts().front(), "Wrong number of words for \"BasicFS::exists\" \"\".");
}

TEST_F(BasicFSCommandTest, AllTwentyAreThere) {
    const char* const names[] = {
        "makeFile",       "touchFile",         "tmpFile",      "makeDir",      "makeDirAll",
        "getPermissions", "changePermissions", "makeReadOnly", "makeWritable", "copyFile",
        "renameFile",     "renameDir",         "removeFile",   "removeDir",    "removeDirAll",
        "readFile",       "writeFile",         "exists",       "owner",        "readDir",
    };
    // Only registration is checked here. EXPECT rather than ASSERT lets one run report all the
    // missing names.
    for (const char* name : names) {
        EXPECT_TRUE(commandExists(std::string("BasicFS::") + name)) << name;
    }
}

} // namespace
