// Template expansion into text sections ("expand_text", "expand_file"), the
// removal of common indentation, whole-file reading and dotted names.
#include "HostCommandFixture.h"

#include "foundation/PathName.h"
#include "script/DotPathName.h"
#include "script/ExpTextFilter.h"
#include "script/FileContents.h"

#include <string>

namespace {

// Runs scripts that expand templates into a text section and checks the text, the error or the
// bytes that come out. The rows of a table go one by one through a parameterized test to runCase,
// and two fixture tests add what needs C++ around the script: an error's message and files
// compared byte by byte. The last tests call ExpTextFilter, DotPathName and FileContents directly,
// with no script in between.
class TemplateCases : public HostCaseTest {};
TEST_P(TemplateCases, Behave) {
    runCase();
}

// Sets t alone, so a row that reads another name, such as nope or loc, finds it only if its own
// script or the expansion has set it.
const char* const section = "set t [TextSection new]";
// The names cover the forms a reference can take: {a b} can only be reached as ~${a b}, and key
// holds k, so ~$arr($key) must substitute the index before it can find arr(k).
const char* const sectionAndValues =
    "set t [TextSection new]; set x 5; set {a b} spaced; set arr(k) element; set key k";

// Expands the template and answers the section's text.
#define EXPAND(text) "expand_text $t {" text "}; $t contents"

// A row holds the preparing script, the script under test, the expected result and a number: 0 for
// success, -1 where the error's text is compared, else the error number. EXPAND puts the template
// in braces, so Tcl leaves its backslashes to the expansion: four in the C++ literal before ~$x
// are two in the template and give one, followed by 5. In the pushIndent row the failing command
// drops the indentation to column 9 and keeps the one to column 5, hence four spaces before a.
const ScriptCase templateCases[] = {
    // substitutions
    {sectionAndValues, EXPAND("x=~$x"), "x=5", 0},
    {sectionAndValues, EXPAND("~${a b}|~$arr(k)|~$arr($key)|"), "spaced|element|element|", 0},
    {sectionAndValues, EXPAND("~$x~$x"), "55", 0},
    {sectionAndValues, EXPAND("~$ and ~"), "$ and ~", 0},
    {sectionAndValues, EXPAND("~x ~ ~~$x"), "~x ~ ~5", 0},
    {sectionAndValues, EXPAND("~[expr {1 + 1}]"), "2", 0},
    {sectionAndValues, EXPAND("~[info exists x]"), "1", 0},
    {sectionAndValues, EXPAND("<~[string length {]]}]>"), "<2>", 0},
    {sectionAndValues, EXPAND("~[set y 1; incr y]~$y"), "22", 0},
    {sectionAndValues, EXPAND("~[list [expr 1] [expr 2]]"), "1 2", 0},
    {sectionAndValues, EXPAND("~[]"), "", 0},
    {sectionAndValues, EXPAND("a~[$current_section append -]b"), "a-b", 0},
    // escapes
    {section, EXPAND("\\~$x"), "~$x", 0},
    {section, EXPAND("\\\\"), "\\", 0},
    {section, EXPAND("\\x \\ y"), "\\x \\ y", 0},
    {sectionAndValues, EXPAND("\\\\~$x"), "\\5", 0},
    // lines are indented as the section says
    {"set t [TextSection new]; $t indent 1; set x 5", EXPAND("a\n~$x\n\nb"),
     "    a\n    5\n\n    b", 0},
    // failures keep what was expanded before them
    {section, "expand_text $t {a ~$nope b}", "can't read \"nope\": no such variable", -1},
    {section, "catch {expand_text $t {a ~$nope b}}; $t contents", "a ", 0},
    {section, "expand_text $t {a ~[error broken] b}", "broken", -1},
    {section, "expand_text $t {a ~[set x 1}", "missing close-bracket", -1},
    {section, "set l {}; foreach i {1 2} {expand_text $t {~[break]}; lappend l $i}; set l", "", 0},
    {section, "catch {expand_text $t {~[break]}}", "3", 0},
    {section, "catch {expand_text $t {~[return -code break]}}", "2", 0},
    {section, "expand_text $t {plain}", "", 0},
    // a failing command takes back the current indentation once
    {section,
     "$t pushIndent 5; $t pushIndent 9; catch {expand_text $t {~[error x]}}; "
     "$t append a\\n; $t popIndent; $t append b; $t contents",
     "    a\nb", 0},
    {section, "catch {expand_text $t {~[error x]}}; $t append a; $t contents", "a", 0},
    // scopes
    {section, "proc p {} {set loc 1; expand_text $::t {~$loc}; $::t contents}; p", "1", 0},
    {section, "proc p {} {set loc 1; expand_text $::t {~$loc} nocontext}; p",
     "can't read \"loc\": no such variable", -1},
    {section, "set g 1; expand_text $t {~$g} nocontext", "can't read \"g\": no such variable", -1},
    {section, "set g 1; expand_text $t {~$::g} nocontext; $t contents", "1", 0},
    {section, "expand_text $t {~$a~$b} a 1 b 2; $t contents", "12", 0},
    {section, "expand_text $t {~$a} a 1; info exists a", "0", 0},
    {section, "set a old; expand_text $t {~$a~[set a new]} a 1; list $a [$t contents]", "old 1new",
     0},
    {section, "expand_text $t {~[info level]} a 1; $t contents", "1", 0},
    {section, "proc p {} {expand_text $::t {~[info level]} a 1}; p; $t contents", "2", 0},
    {section, "expand_text $t {~[upvar 1 up u; set u set]} a 1; set up", "set", 0},
    {section, "expand_text $t x a", "", 210059},
    {section, "expand_text $t x a 1 b", "", 210059},
    {section, "expand_text $t x context", "", 210059},
    // current_section
    {section, "expand_text $t {~$current_section}; expr {[$t contents] eq $t}", "1", 0},
    {section, "expand_text $t x; info exists current_section", "0", 0},
    {section, "set current_section old; expand_text $t x; set current_section", "old", 0},
    {section, "set current_section {}; expand_text $t x; info exists current_section", "0", 0},
    {section, "set current_section old; catch {expand_text $t {~[error x]}}; set current_section",
     "old", 0},
    {section,
     "set current_section old; expand_text $t {~$current_section} nocontext; "
     "list $current_section [expr {[$t contents] eq $t}]",
     "old 1", 0},
    {"set t [TextSection new]; set u [TextSection new]",
     "expand_text $t {~[expand_text $u inner]~$current_section}; "
     "list [$u contents] [expr {[$t contents] eq $t}]",
     "inner 1", 0},
    // the section
    {section, "expand_text nothing x", "", 210036},
    {section, "expand_text [List new] x", "", 210037},
    {section, "catch {expand_text nothing x a 1}; info exists a", "0", 0},
    {section, "expand_text $t", "", 210061},
    {section, "expand_file $t", "", 210060},
    // common indentation
    {section, "expand_text $t \"\\n        a\\n          b\\n\"; $t contents", "a\n  b\n", 0},
    {section, "expand_text $t \"\\n\\tx = ~\\$t\\n\"; expr {[$t contents] eq \"x = $t\\n\"}", "1",
     0},
    // files
    {"set t [TextSection new]; set x 5; set f [open $dir/t.tpl wb]; "
     "puts -nonewline $f \"  x=~\\$x\\r\\nnext\"; close $f",
     "expand_file $t $dir/t.tpl; $t contents", "  x=5\nnext", 0},
    {"set t [TextSection new]; set f [open $dir/t.tpl w]; puts $f {~$v}; close $f",
     "expand_file $t $dir/t.tpl v 7; $t contents", "7\n", 0},
    {section, "expand_file $t $dir/missing.tpl", "", 210058},
    {section, "expand_file $t $dir", "", 210058},
};

// Each row becomes a test named by its index, so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(HostCommands, TemplateCases, ::testing::ValuesIn(templateCases));

class TemplateCommandTest : public HostCommandTest {};

TEST_F(TemplateCommandTest, AnUnreadableTemplateIsNamed) {
    ok("set t [TextSection new]");
    // The table checks this number too, but its row leaves the result empty and so says nothing
    // about the message.
    EXPECT_EQ(failure("expand_file $t $dir/missing.tpl"), 210058);
    // The script's $dir and tree() have to name the same directory, since the message quotes the
    // full path.
    EXPECT_EQ(errorTexts().front(),
              "The template file \"" + (tree() / "missing.tpl") + "\" cannot be read.");
}

TEST_F(TemplateCommandTest, TheSectionKeepsTheTemplatesBytes) {
    // The byte e9 is an accented e in cp1252 and not valid UTF-8 before a space. That space also
    // ends the hex escape, which would swallow a following hex digit.
    tree().write("latin.tpl", "caf\xe9 ~$x\n");
    // The doubled backslash leaves the escape to Tcl, so x holds one euro sign and not six
    // characters.
    ok("set t [TextSection new]; set x \"\\u20ac\"; expand_file $t $dir/latin.tpl");
    // Both characters arrive as UTF-8, the one from the file (e9 to c3 a9) and the one from the
    // variable (e2 82 ac).
    EXPECT_EQ(ok("$t contents"), "caf\xc3\xa9 \xe2\x82\xac\n");
    // A template is the suite's file: the script writes it back as one.
    ok("set f [open $dir/out w]; fconfigure $f -encoding cp1252; $t write $f; close $f");
    // The euro sign has the single byte 80 in cp1252 and no place in Latin-1, so this result
    // depends on the encoding set on the channel.
    EXPECT_EQ(readWholeFile(tree() / "out"), "caf\xe9 \x80\n");
}

// Indentation is compared in columns, a tab reaching column 8 of the margin: a tab and eight
// spaces cancel out. A tab that straddles the common margin goes whole, as with a tab against four
// spaces. Lines of blanks do not lower the margin and come out empty, and one line feed at the
// very start is dropped, but not a first line that holds spaces.
TEST(ExpTextFilter, RemovesTheCommonIndentation) {
    struct {
        const char* text;
        const char* filtered;
    } const cases[] = {
        {"\n        a\n          b\n", "a\n  b\n"},
        {"    a\n  b", "  a\nb"},
        {"\tx\n        y", "x\ny"},
        {"  \tx\n  y", "\tx\ny"},
        {"\tx\n    y", "x\ny"},
        {"\n    a\n\n    b\n  \n", "a\n\nb\n\n"},
        {"   \n\t\n", "\n\n"},
        {"", ""},
        {"\n", ""},
        {"a\n  b", "a\n  b"},
        {"\n\n  a", "\na"},
    };
    for (const auto& c : cases) {
        // The std::string makes this a comparison of characters; two plain pointers would be
        // compared by address.
        EXPECT_EQ(std::string(ExpTextFilter(c.text).chars()), c.filtered) << c.text;
    }
}

// The last dot splits the name, so a.b.c gives a.b and c. A name without a dot has neither head
// nor tail, and a dot at the very start is itself the head.
TEST(DotPathName, HeadAndTail) {
    struct {
        const char* name;
        const char* head;
        const char* tail;
    } const cases[] = {
        {".", ".", ""},        {"a", "", ""},   {".a", ".", "a"}, {"a.b", "a", "b"},
        {"a.b.c", "a.b", "c"}, {"a.", "a", ""}, {"", "", ""},
    };
    for (const auto& c : cases) {
        DotPathName name(c.name);
        EXPECT_EQ(std::string(name.head().chars()), c.head) << c.name;
        EXPECT_EQ(std::string(name.tail().chars()), c.tail) << c.name;
    }
}

TEST(FileContents, ReadsTheWholeFileWithLineFeedsForLineEnds) {
    TestTree tree;
    // Only the pair of carriage return and line feed is turned into a line feed; the lone carriage
    // return after two has to survive.
    std::string file = tree.write("text", "one\r\ntwo\rthree\n");
    FileContents contents(PathName(file.c_str()));
    EXPECT_EQ(contents.wasRead(), 1);
    EXPECT_EQ(std::string(contents.chars()), "one\ntwo\rthree\n");
    FileContents empty(PathName(tree.write("empty", "").c_str()));
    EXPECT_EQ(empty.wasRead(), 1);
    EXPECT_EQ(std::string(empty.chars()), "");
    FileContents missing(PathName((tree / "missing").c_str()));
    // An empty file and a missing one both give empty text, so wasRead is what tells them apart.
    EXPECT_EQ(missing.wasRead(), 0);
    EXPECT_EQ(std::string(missing.chars()), "");
}

} // namespace
