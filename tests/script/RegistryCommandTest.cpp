// The command "registry" over a registry store in a temporary directory:
// its word checks in their order, string values with "(Default)", the
// refusals of the store as 210074, and values that outlive the process.
#include "ObjectModelFixture.h"
#include "tests/program/ProgramRun.h"

#include "platform/Registry.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TestTree.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <vector>

using ::testing::HasSubstr;

namespace {

// Runs registry commands in the fixture's interpreter while the user registry points into a
// temporary directory, and compares the result or the error number. Cases that need one setup and
// one script stand in a table; the separate tests also look beneath the command, at the store's
// file, its lock and its typed values. The directory has to be set before a test's first registry
// command, and it is reset afterwards because the setting does not belong to the fixture object.
// The last test shares nothing but a configuration directory between two child processes.
class RegistryCommandTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        // This names a subdirectory and does not create it: SetOnAMissingKeyCreatesNothing relies
        // on its absence until a first change succeeds.
        platform::setUserRegistryDirectory(tree.path() + "/registry");
    }
    void TearDown() override {
        // The setting outlives this fixture object, so without the reset a later test would still
        // have this test's path.
        platform::setUserRegistryDirectory("");
        ObjectModelTest::TearDown();
    }

    // As a member the tree exists before SetUp and lasts beyond TearDown, and every test gets its
    // own, since googletest builds a new fixture for each.
    TestTree tree;
};

class RegistryCases : public RegistryCommandTest,
                      public ::testing::WithParamInterface<ScriptCase> {};
// An error of 0 in the row selects the comparison by result; with another number the result column
// is not looked at.
TEST_P(RegistryCases, Behave) {
    const ScriptCase& c = GetParam();
    // A setup that fails ends the case here, because a number from the script would then say
    // nothing about the check the row is for.
    ASSERT_EQ(eval(c.setup), TCL_OK) << c.setup << "\n -> " << result();
    if (c.error == 0) {
        EXPECT_EQ(ok(c.script), c.result);
    } else {
        EXPECT_EQ(failure(c.script), c.error) << result();
    }
}

const char* const none = "";
// Four backslashes in the C++ literal are two in the script, and Tcl's substitution leaves one, so
// the key arrives as Software\Acme. The create must come first: a set on a missing key is refused,
// as the row with Software\\Other shows.
const char* const made = "registry create HKEY_CURRENT_USER Software\\\\Acme; "
                         "registry set HKEY_CURRENT_USER Software\\\\Acme Name first";

// The refusals pin the order of the checks with rows that are wrong in two ways. "list
// HKEY_NOWHERE k" has an unknown root and an unknown operation and gives 210073, so the root is
// checked first. "get HKEY_CURRENT_USER k" has three words after the command, enough for the count
// as a whole, and fails at the count for get with 210069. Roots must match in case, while key and
// value names need not. "(Default)" and an empty name reach the same value, which a new key does
// not have yet.
const ScriptCase registryCases[] = {
    // The word count as a whole, then the root, then the operation.
    {none, "registry", "", 210068},
    {none, "registry get HKEY_CURRENT_USER", "", 210068},
    {none, "registry set HKEY_CURRENT_USER k n d extra", "", 210068},
    {none, "registry list HKEY_CURRENT_USER k", "", 210068},
    {none, "registry get hkey_current_user k n", "", 210073},
    {none, "registry list HKEY_NOWHERE k", "", 210073},
    {none, "registry get HKEY_CURRENT_USER k", "", 210069},
    {none, "registry set HKEY_CURRENT_USER k n", "", 210070},
    {none, "registry create HKEY_CURRENT_USER k n", "", 210071},
    {none, "registry delete HKEY_CURRENT_USER k n", "", 210072},
    // Values.
    {made, "registry get HKEY_CURRENT_USER Software\\\\Acme Name", "first", 0},
    {made, "registry get HKEY_CURRENT_USER software\\\\acme name", "first", 0},
    {made,
     "registry set HKEY_CURRENT_USER Software\\\\Acme Name second; "
     "registry get HKEY_CURRENT_USER Software\\\\Acme Name",
     "second", 0},
    {made,
     "registry set HKEY_CURRENT_USER Software\\\\Acme (Default) whole; "
     "list [registry get HKEY_CURRENT_USER Software\\\\Acme (Default)] "
     "[catch {registry get HKEY_CURRENT_USER Software\\\\Acme {}}]",
     "whole 0", 0},
    {made, "registry get HKEY_CURRENT_USER Software\\\\Acme (Default)", "", 210074},
    {made, "registry get HKEY_CURRENT_USER Software\\\\Acme Missing", "", 210074},
    {made, "registry get HKEY_LOCAL_MACHINE Software\\\\Acme Name", "", 210074},
    {made,
     "registry set HKEY_CURRENT_USER Software\\\\Acme Text {caf\xc3\xa9 \"quoted\"}; "
     "registry get HKEY_CURRENT_USER Software\\\\Acme Text",
     "caf\xc3\xa9 \"quoted\"", 0},
    {made, "registry set HKEY_CURRENT_USER Software\\\\Other Name x", "", 210074},
    {made, "registry get HKEY_CURRENT_USER Software\\\\Acme\\\\ Name", "", 210074},
    // Keys.
    {made, "registry create HKEY_CURRENT_USER Software\\\\Acme", "", 0},
    {made,
     "registry delete HKEY_CURRENT_USER Software\\\\Acme; "
     "catch {registry get HKEY_CURRENT_USER Software\\\\Acme Name}",
     "1", 0},
    {made, "registry delete HKEY_CURRENT_USER Software", "", 210074},
    {made, "registry delete HKEY_CURRENT_USER Nothing", "", 210074},
    {made,
     "registry create HKEY_CLASSES_ROOT .txt\\\\Shell; "
     "registry set HKEY_CLASSES_ROOT .txt\\\\Shell {} open; "
     "registry get HKEY_CLASSES_ROOT .TXT\\\\shell (Default)",
     "open", 0},
};

// Each row becomes a separate test with its own tree, so keys made by one row are not there for
// the next. The tests are numbered by position, and a row put in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Script, RegistryCases, ::testing::ValuesIn(registryCases));

TEST_F(RegistryCommandTest, AnOperationWordOutsideTheTableIsTheParameter) {
    // Three words pass the count as a whole, so it is the operation that fails here. Both failures
    // have the number 210068, and just the text tells them apart.
    EXPECT_EQ(failure("registry list HKEY_CURRENT_USER k"), 210068);
    EXPECT_THAT(errorTexts().front(), HasSubstr("list"));
    // With the wrong count as a whole there is no word to name.
    EXPECT_EQ(failure("registry list"), 210068);
}

TEST_F(RegistryCommandTest, FailuresCarryTheSystemsText) {
    EXPECT_EQ(failure("registry get HKEY_CURRENT_USER Missing Name"), 210074);
    EXPECT_THAT(errorTexts().front(), HasSubstr("No such file or directory"));
    // Creating A\B makes A as well, so the delete below meets an existing key that still holds a
    // subkey.
    ok("registry create HKEY_CURRENT_USER A\\\\B");
    EXPECT_EQ(failure("registry delete HKEY_CURRENT_USER A"), 210074);
    EXPECT_THAT(errorTexts().front(), HasSubstr("Directory not empty"));
}

TEST_F(RegistryCommandTest, AStoreFileThatCannotBeReadIsNamed) {
    ok("registry create HKEY_CURRENT_USER A");
    const std::string file = tree.path() + "/registry/HKEY_CURRENT_USER";
    // Without this check a wrong path would make the stream below create a new file, and the real
    // store would stay readable.
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        // The inner block closes the stream, so the bytes are in the file before the next command
        // reads it.
        std::ofstream corrupt(file, std::ios::binary | std::ios::trunc);
        corrupt << "no record of the store\n";
    }
    // A reading and a changing command are both tried: the create must refuse too, not replace the
    // unreadable file with a new store.
    for (const char* script : {"registry get HKEY_CURRENT_USER A Name", "registry create HKEY_CURRENT_USER B"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(failure(script), 210074);
        EXPECT_THAT(errorTexts().front(), HasSubstr(file));
    }
}

// A lock another process keeps through the whole wait fails the change
// with the message that says so; the store is as it was.
TEST_F(RegistryCommandTest, ALockHeldThroughTheWaitIsNamed) {
    ok("registry create HKEY_CURRENT_USER A");
    const std::string folder = tree.path() + "/registry";
    const std::string before = readWholeFile(folder + "/HKEY_CURRENT_USER");
    // Both objects stay in scope to the end of the test, so the create below runs while the lock
    // is held.
    const ShortLockWaits waits;
    const LockHolder holder(folder);
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(failure("registry create HKEY_CURRENT_USER B"), 210074);
    // Two messages are expected in this order: the refusal with the system's text, then the one
    // that names the folder.
    EXPECT_EQ(errorNumbers(), (std::vector<int>{210074, 11048}));
    EXPECT_THAT(errorTexts().front(), HasSubstr("Resource temporarily unavailable"));
    EXPECT_THAT(errorTexts().back(), HasSubstr(folder));
    EXPECT_EQ(readWholeFile(folder + "/HKEY_CURRENT_USER"), before);
}

TEST_F(RegistryCommandTest, SetOnAMissingKeyCreatesNothing) {
    EXPECT_EQ(failure("registry set HKEY_CURRENT_USER Software\\\\Acme Name x"), 210074);
    // The whole directory is checked, not just the key, so a refused set may not even prepare the
    // store.
    EXPECT_FALSE(std::filesystem::exists(tree.path() + "/registry"));
    EXPECT_EQ(failure("registry get HKEY_CURRENT_USER Software\\\\Acme Name"), 210074);
    EXPECT_EQ(failure("registry delete HKEY_CURRENT_USER Software\\\\Acme"), 210074);
}

TEST_F(RegistryCommandTest, AValueThatIsNoStringIsAnError) {
    ok("registry create HKEY_CURRENT_USER K");
    // The values are written past the command, straight into the directory it reads, to get types
    // other than the plain string.
    platform::RegistryStore store(tree.path() + "/registry");
    // The explicit length of 4 is needed because the literal holds NUL bytes; without it the
    // string would end after its first byte.
    ASSERT_EQ(store.writeValue(platform::RegistryRoot::currentUser, "K", "Count",
                               {platform::registryDword, std::string("\x01\0\0\0", 4)}),
              0);
    ASSERT_EQ(store.writeValue(platform::RegistryRoot::currentUser, "K", "Path",
                               {platform::registryExpandString, "%HOME%"}),
              0);
    for (const char* name : {"Count", "Path"}) {
        Tcl_SetVar(interp, "name", name, 0);
        EXPECT_EQ(failure("registry get HKEY_CURRENT_USER K $name"), 210074) << name;
        EXPECT_THAT(errorTexts().front(), HasSubstr("no string type as result"));
    }
    // A text stored with its terminating NUL ends there.
    ASSERT_EQ(store.writeValue(platform::RegistryRoot::currentUser, "K", "Z",
                               {platform::registryString, std::string("text\0", 5)}),
              0);
    // Five bytes were stored, four letters and the NUL, and the script gets the four letters.
    EXPECT_EQ(ok("registry get HKEY_CURRENT_USER K Z"), "text");
}

TEST_F(RegistryCommandTest, TheStoreKeepsTheSystemsBytes) {
    ok("registry create HKEY_CURRENT_USER K; registry set HKEY_CURRENT_USER K V caf\xc3\xa9");
    platform::RegistryValue value;
    ASSERT_EQ(platform::RegistryStore(tree.path() + "/registry")
                  .readValue(platform::RegistryRoot::currentUser, "K", "V", value),
              0);
    EXPECT_EQ(value.type, platform::registryString);
    // The script's UTF-8 text has five bytes, its last letter being C3 A9; the store holds four,
    // with that letter as the single byte E9.
    EXPECT_EQ(value.data, "caf\xe9");
}

// The program of this build, run twice with its configuration home in a
// temporary directory.
TEST(RegistryAcrossProcesses, ValuesSurviveANewProcess) {
    // Both runs get this directory as their configuration home, so a value kept in the writer's
    // memory alone could not reach the reader.
    TestTree home;
    ScriptFile writer("registry create HKEY_CURRENT_USER Software\\\\Acme\n"
                      "registry set HKEY_CURRENT_USER Software\\\\Acme Name kept\n"
                      "puts written\n");
    ScriptFile reader("puts [registry get HKEY_CURRENT_USER Software\\\\Acme Name]\n");
    ProgramResult written =
        ProgramRun({writer.path()}).environment("XDG_CONFIG_HOME", home.path()).run();
    ASSERT_EQ(written.status, 0) << written.err;
    // The word is printed after both registry commands, so it shows that the script got past them.
    EXPECT_THAT(written.out, HasSubstr("written\n"));
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/zidirid/registry/HKEY_CURRENT_USER"));
    ProgramResult read =
        ProgramRun({reader.path()}).environment("XDG_CONFIG_HOME", home.path()).run();
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_THAT(read.out, HasSubstr("kept\n"));
}

} // namespace
