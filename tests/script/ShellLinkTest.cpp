// The class "ShellLink": its attributes, their checks, and the link files
// "createIt" writes, read back field by field.
#include "ObjectModelFixture.h"

#include "script/TclObject.h"
#include "tests/support/ShellLinkReader.h"
#include "tests/support/TestTree.h"

#include <gmock/gmock.h>

#include <regex>

using ::testing::HasSubstr;

namespace {

// Drives the script class through Tcl and checks it from two sides. A table of script cases covers
// the attributes as scripts read and set them, with the numbers of the refusals. The fixture's
// tests set attributes on the link in the script variable l, let written() run createIt into a
// scratch directory and compare the fields decoded from the file. Attributes stay set between
// calls, so one test can write several files from the same link.
class ShellLinkTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        ok("set l [ShellLink new]");
        Tcl_SetVar(interp, "dir", tree.path().c_str(), 0);
    }

    // Writes the link into the scratch directory and reads it back.
    ShellLinkFields written(const std::string& name = "x.lnk") {
        ok("$l createIt $dir/" + name);
        ShellLinkFields fields = ShellLinkReader::read(readWholeFile(tree / name));
        // A check that lets the test go on, because the fatal ASSERT forms cannot be used in a
        // function that returns a value.
        EXPECT_EQ(fields.error, "");
        return fields;
    }

    TestTree tree;
};

class ShellLinkCases : public ScriptCaseTest {};
TEST_P(ShellLinkCases, Behave) {
    runCase();
}

const char* const fresh = "set l [ShellLink new]";

// A row holds the setup script, the script under test, the expected result and the error number, 0
// standing for success. Rows that read an attribute after a refusal wrap the refused call in
// catch: iconIndex 4 followed by the refused 4.5 must still read 4.
const ScriptCase shellLinkCases[] = {
    // A new link's attributes.
    {fresh,
     "list [$l arguments] [$l description] [$l hotkey] [$l iconLocation] [$l iconIndex] "
     "[$l path] [$l showCmd] [$l workingDirectory]",
     "{} {} {} . 0 . NORMAL .", 0},
    // Each attribute as it is set.
    {fresh, "$l arguments {-a \"b c\"}; $l arguments", "-a \"b c\"", 0},
    {fresh, "$l description Tool; $l description", "Tool", 0},
    {fresh, "$l hotkey Pq; $l hotkey", "Pq", 0},
    {fresh, "$l iconLocation {c:\\icons\\tool.ico}; $l iconLocation", "c:/icons/tool.ico", 0},
    {fresh, "$l iconIndex -2; $l iconIndex", "-2", 0},
    {fresh, "$l path /opt/tool/bin/tool; $l path", "/opt/tool/bin/tool", 0},
    {fresh, "$l workingDirectory /tmp; $l workingDirectory", "/tmp", 0},
    {fresh, "$l workingDirectory {}; $l workingDirectory", ".", 0},
    {fresh, "$l showCmd MAXIMIZED; $l showCmd", "MAXIMIZED", 0},
    {fresh, "$l showCmd MINIMIZED; $l showCmd", "MINIMIZED", 0},
    {fresh, "$l showCmd MINIMIZED; $l showCmd NORMAL; $l showCmd", "NORMAL", 0},
    {fresh, "$l description x", "", 0},
    // Refused settings leave the value.
    {fresh, "$l showCmd maximized", "", 210054},
    {fresh, "$l showCmd MAXIMIZED; catch {$l showCmd HIDDEN}; $l showCmd", "MAXIMIZED", 0},
    {fresh, "$l iconIndex two", "", 210048},
    {fresh, "$l iconIndex 4; catch {$l iconIndex 4.5}; $l iconIndex", "4", 0},
    // Word counts.
    {fresh, "$l path a b", "", 210023},
    {fresh, "$l createIt", "", 210023},
    {fresh, "$l createIt a b", "", 210023},
    {"", "ShellLink new extra", "", 210049},
    {fresh, "$l isA GCObject", "1", 0},
};

INSTANTIATE_TEST_SUITE_P(Script, ShellLinkCases, ::testing::ValuesIn(shellLinkCases));

TEST_F(ShellLinkTest, IsCollectableAndNamedAsSuch) {
    std::string name = ok("set l");
    EXPECT_TRUE(std::regex_match(name, std::regex("@ShellLink[0-9a-f]+&"))) << name;
    EXPECT_TRUE(TclObject::find(name.c_str(), false)->isCollectable());
}

TEST_F(ShellLinkTest, ALinkWithOnlyATargetHasTheDefaults) {
    ok("$l path /opt/tool/bin/tool");
    ShellLinkFields fields = written();
    EXPECT_EQ(fields.localBasePath, "/opt/tool/bin/tool");
    EXPECT_EQ(fields.showCommand, 1u);
    EXPECT_EQ(fields.hotkey, 0);
    // A description or arguments that were not set are left out of the file altogether, whereas an
    // unset working directory is "." and is therefore written.
    EXPECT_FALSE(fields.hasDescription);
    EXPECT_FALSE(fields.hasArguments);
    EXPECT_TRUE(fields.hasWorkingDirectory);
    EXPECT_EQ(fields.workingDirectory, u".");
    // Without an icon of its own the link shows the target's.
    EXPECT_TRUE(fields.hasIconLocation);
    EXPECT_EQ(fields.iconLocation, u"/opt/tool/bin/tool");
    EXPECT_EQ(fields.iconIndex, 0);
}

TEST_F(ShellLinkTest, EveryAttributeReachesTheFile) {
    ok("$l path /opt/tool/bin/tool; $l arguments {-v file}; $l description {The tool}; "
       "$l hotkey P; $l iconLocation /opt/tool/tool.ico; $l iconIndex 3; "
       "$l showCmd MAXIMIZED; $l workingDirectory /home/me");
    ShellLinkFields fields = written();
    EXPECT_EQ(fields.localBasePath, "/opt/tool/bin/tool");
    EXPECT_EQ(fields.arguments, u"-v file");
    EXPECT_EQ(fields.description, u"The tool");
    // The low byte is the character, 0x50 for P, and the high byte the modifiers, Control 0x02
    // plus Alt 0x04. The script sets the character alone; the modifiers are added on writing.
    EXPECT_EQ(fields.hotkey, 0x0650) << "Control and Alt with P";
    EXPECT_EQ(fields.iconLocation, u"/opt/tool/tool.ico");
    EXPECT_EQ(fields.iconIndex, 3);
    EXPECT_EQ(fields.showCommand, 3u);
    EXPECT_EQ(fields.workingDirectory, u"/home/me");
}

TEST_F(ShellLinkTest, TheIconIsTheTargetsUntilOneIsSet) {
    ok("$l path /bin/tool; $l iconIndex 2");
    ShellLinkFields fields = written("a.lnk");
    EXPECT_EQ(fields.iconLocation, u"/bin/tool");
    EXPECT_EQ(fields.iconIndex, 2);
    // An empty location counts as none set, so the icon still follows the target.
    ok("$l iconLocation {}");
    EXPECT_EQ(written("b.lnk").iconLocation, u"/bin/tool");
    ok("$l iconLocation /icons/i.ico");
    EXPECT_EQ(written("c.lnk").iconLocation, u"/icons/i.ico");
    // A link without target names "." for both, as the target never set is.
    ok("set l [ShellLink new]");
    fields = written("d.lnk");
    EXPECT_EQ(fields.localBasePath, ".");
    EXPECT_EQ(fields.iconLocation, u".");
}

// The case of the letter is kept: p gives 0x70 where P gives 0x50. Of a longer text just the first
// character counts, so "F1 key" yields F, 0x46, and not the function key.
TEST_F(ShellLinkTest, TheHotKeyIsTheFirstCharactersCode) {
    ok("$l hotkey p");
    EXPECT_EQ(written("p.lnk").hotkey, 0x0670);
    ok("$l hotkey {F1 key}");
    EXPECT_EQ(written("f.lnk").hotkey, 0x0646);
}

// MINIMIZED becomes 7, the show command for minimized without activation, while NORMAL and
// MAXIMIZED are written as 1 and 3.
TEST_F(ShellLinkTest, MinimizedIsWrittenAsTheFormatKnowsIt) {
    ok("$l showCmd MINIMIZED");
    EXPECT_EQ(written().showCommand, 7u);
}

TEST_F(ShellLinkTest, AMissingDirectoryWritesNothingAndTheLinkStaysUsable) {
    ok("$l path /bin/tool");
    EXPECT_EQ(failure("$l createIt $dir/missing/x.lnk"), 210094);
    EXPECT_THAT(errorTexts().front(), HasSubstr("No such file or directory"));
    // The failed call must leave no empty or partial file behind.
    EXPECT_TRUE(tree.names().empty());
    EXPECT_EQ(ok("$l path"), "/bin/tool");
    EXPECT_EQ(written().localBasePath, "/bin/tool");
}

TEST_F(ShellLinkTest, TextsCrossAsTheSystemsCharacters) {
    // The script passes UTF-8, five bytes for the last two characters, and the file holds one
    // UTF-16 unit for each of them.
    ok("$l description caf\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(written().description, u"caf\u00e9\u20ac");
}

} // namespace
