// Names that mean one file, run by the program against the peer: a NUL in
// a script's word never cuts the name of a file or a text sent (every
// command that takes a file name is tried with one, beside a file and a
// directory tree at the name's first part); the directories the program
// builds for levels and file versions are named in the locale's encoding,
// so that the path a script is answered, the file the program reads and
// the directory a rename moves are one; path and version arguments are
// checked before anything is sent or written; and a message names a Tcl
// word readably.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orb/OBID.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/JournalText.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/OrdersPrintScript.h"
#include "tests/support/TestTree.h"

namespace {

namespace fs = std::filesystem;

const std::string workingSystemVersion = "Corp/Proj/Main/2/Analysis/Billing";
const std::string externalFiles = workingSystemVersion + "/externalFiles/";

using fixtureRepository::idText;

// A remote file of the fixture's implementation, as a plain RemoteFile.
std::string remoteFileId() {
    OBID id = fixtureRepository::id(externalFiles + "Guide");
    id.className = "RemoteFile";
    return id.text().chars();
}

class FileNamesProgram : public testing::Test {
protected:
    void start(const std::string& more = "") {
        peer = std::make_unique<OrbPeer>(fixtureRepository::scenario(more));
    }

    ProgramResult run(const std::string& script, const std::string& locale = "C.UTF-8",
                      const std::string& home = "") {
        tree.write("user.txt", "K5_levelpath=;\n");
        const std::string file = tree.write("script.tcl", "cd {" + tree.path() + "}\n" + script);
        return ProgramRun({file})
            .environment("LC_ALL", locale)
            .environment("K5_brokerport", std::to_string(peer->udpPort()))
            .environment("KadmoUserEnv", tree / "user.txt")
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
            .environment("XDG_CONFIG_HOME", tree / "xdg")
            .environment("HOME", home.empty() ? tree.path() : home)
            .run();
    }

    // A folder for LOCPATH holding zh_CN.GB18030, whose codeset Tcl has no
    // encoding for; empty when the system cannot make it.
    std::string chineseLocales() {
        const std::string locales = tree / "locales";
        fs::create_directories(locales);
        const std::string make = "localedef -i zh_CN -f GB18030 '" + locales + "/zh_CN.GB18030' >/dev/null 2>&1";
        return std::system(make.c_str()) == 0 ? locales : std::string();
    }

    // The arguments of every call on a fixture object, as hex.
    std::string sentHex() const {
        std::string all;
        for (const auto& call : peer->calls())
            if (!call.text("target_path").empty())
                all += call.text("args_hex") + "|";
        return all;
    }

    // The number of file transfers so far.
    size_t transfers() const {
        size_t n = 0;
        for (const auto& e : peer->journal())
            n += e.text("event") == "file_data" ? 1 : 0;
        return n;
    }

    // The bytes of every upload the peer received.
    std::vector<std::string> uploads() const {
        std::vector<std::string> out;
        for (const auto& e : peer->journal())
            if (e.text("event") == "file_data" && e.number("transfer") == 1)
                out.push_back(e.text("data_hex"));
        return out;
    }

    // The lines of standard output that start with "=", split at "|".
    static std::map<std::string, std::vector<std::string>> reports(const ProgramResult& result) {
        std::map<std::string, std::vector<std::string>> out;
        for (const std::string& line : result.outLines()) {
            if (line.empty() || line[0] != '=')
                continue;
            std::vector<std::string> fields;
            std::istringstream in(line.substr(1));
            for (std::string f; std::getline(in, f, '|');)
                fields.push_back(f);
            out[fields.empty() ? "" : fields[0]] = fields;
        }
        return out;
    }

    std::unique_ptr<OrbPeer> peer;
    TestTree tree;
};

// A procedure that runs one case and reports its name, catch code, newest
// message number and the message's text.
const char* const reportScript = R"(
proc report {name body} {
    set code [catch {uplevel #0 $body} message]
    set number [expr {$code ? [lindex $::errorCode 1 0 1] : {}}]
    puts "=$name|$code|$number|[join [split $message \n] { }]"
}
)";

// Every command that takes a file name, given one with a NUL ($n for a
// file, $d for a directory). Beside it stand the file w/a and the tree
// w/t, the names a NUL would cut it to.
struct NulCase {
    const char* name;
    const char* script;
};

const NulCase nulCases[] = {
    {"makeFile", "BasicFS::makeFile $n"},
    {"touchFile", "BasicFS::touchFile $n"},
    {"makeDir", "BasicFS::makeDir $d"},
    {"makeDirAll", "BasicFS::makeDirAll $d"},
    {"getPermissions", "BasicFS::getPermissions $n"},
    {"changePermissions", "BasicFS::changePermissions $n 0"},
    {"makeReadOnly", "BasicFS::makeReadOnly $n"},
    {"makeWritable", "BasicFS::makeWritable $n"},
    {"copyFile from", "BasicFS::copyFile $n w/c"},
    {"copyFile to", "BasicFS::copyFile w/t/sub/f $n"},
    {"renameFile from", "BasicFS::renameFile $n w/c"},
    {"renameFile to", "BasicFS::renameFile w/t/sub/f $n"},
    {"renameDir from", "BasicFS::renameDir $d w/e"},
    {"renameDir to", "BasicFS::renameDir w/t/sub $n"},
    {"removeFile", "BasicFS::removeFile $n"},
    {"removeDir", "BasicFS::removeDir $d 0 1"},
    {"removeDirAll", "BasicFS::removeDirAll $d"},
    {"readFile", "BasicFS::readFile $n"},
    {"writeFile", "BasicFS::writeFile $n new"},
    {"exists", "BasicFS::exists $n"},
    {"owner", "BasicFS::owner $n"},
    {"readDir", "BasicFS::readDir $d"},
    {"unlink", "unlink [list $n]"},
    {"rmdir", "rmdir [list $d]"},
    {"mkdir", "mkdir [list $d]"},
    {"openFile", "$printer openFile Orders $n"},
    {"printEncapsulated", "$printer printEncapsulated $po Orders $n EPSI"},
    {"shell link", "[ShellLink new] createIt $n"},
    {"template", "expand_file [TextSection new] $n"},
    {"reverse-engineering save", "[REDiagram new] save $n"},
    {"location", "location $d"},
    {"path_name", "path_name directory $n"},
    {"k5_path_name", "k5_path_name $d x"},
    {"k5_var foreach", "k5_var foreach v $n {}"},
    {"system", "system $n"},
    {"downLoadCustomFile", "$context downLoadCustomFile x y etc $n"},
    {"downLoadFrozenContents", "$guide downLoadFrozenContents $n"},
    {"remote file", "$remote downLoad $n"},
    // Texts sent to the suite's side.
    {"a title", "$printer openFile \"T\\0itle\" w/t.ps"},
    {"a project's name", "[$context currentCorporate] findProject \"Pr\\0oj\""},
};

TEST_F(FileNamesProgram, ANulInAWordIsRefusedAndCutsNoName) {
    start();
    std::string script = std::string(ordersPrintOutScript) + reportScript + R"(
set guide [ExternalFileVersion new )" + idText(externalFiles + "Guide") + R"(]
set remote [RemoteFile new )" + remoteFileId() + R"(]
set n "w/a\0b"
set d "w/t\0b"
proc fresh {} {
    file delete -force w
    file mkdir w/t/sub
    foreach f {w/a w/t/sub/f} {set h [open $f w]; puts -nonewline $h keep; close $h}
}
proc intact {} {
    foreach f {w/a w/t/sub/f} {
        if {![file isfile $f]} {return 0}
        set h [open $f]; set text [read $h]; close $h
        if {$text ne "keep"} {return 0}
    }
    expr {[lsort [glob -tails -directory w *]] eq {a t}}
}
)";
    for (const NulCase& c : nulCases)
        script += std::string("fresh; report {") + c.name + "} {" + c.script + "}; puts \"=" + c.name +
                  " intact|[intact]\"\n";
    const ProgramResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto seen = reports(result);
    for (const NulCase& c : nulCases) {
        SCOPED_TRACE(c.name);
        const auto found = seen.find(c.name);
        ASSERT_NE(found, seen.end()) << result.out;
        const std::vector<std::string>& fields = found->second;
        ASSERT_EQ(fields.size(), 4u) << result.out;
        EXPECT_EQ(fields[1], "1");
        EXPECT_EQ(fields[2], "210141") << fields[3];
        // The word is named with its NUL escaped.
        EXPECT_NE(fields[3].find("\\u0000"), std::string::npos) << fields[3];
        const auto intact = seen.find(std::string(c.name) + " intact");
        ASSERT_NE(intact, seen.end());
        EXPECT_EQ(intact->second.at(1), "1");
    }
    EXPECT_FALSE(fs::exists(tree / "w/t.ps"));
    // "Pr" (5072) never went out as a project's name.
    EXPECT_EQ(sentHex().find("000000025072"), std::string::npos);
}

// A local path under a locale: the home directory, a "fileSystemPath" of
// the working system version (empty for none), the external file version,
// the project's new name, and the file the version's path must name below
// the home directory, as its bytes in that locale.
struct LocalCase {
    const char* name;
    const char* locale;
    std::string home;
    std::string fileSystemPath;
    std::string version;
    std::string newProject;
    std::string file;
};

class LocalPaths : public FileNamesProgram, public testing::WithParamInterface<LocalCase> {};

TEST_P(LocalPaths, ThePathAScriptIsAnsweredIsTheFileTheProgramUses) {
    const LocalCase& c = GetParam();
    std::string more;
    if (!c.fileSystemPath.empty())
        more = R"("repository": {"properties": [[")" + workingSystemVersion + R"(", "fileSystemPath", )" +
               jsonText(c.fileSystemPath) + "]]}";
    start(more);
    const std::string home = tree / c.home;
    fs::create_directories(home);
    const ProgramResult result = run(std::string(reportScript) + R"(
set fv [ExternalFileVersion new )" + idText(externalFiles + c.version) + R"(]
report path {$fv path}
set p [$fv path]
report synch {$fv synchWithFileSystem {}}
report there {file exists $p}
report read {set h [open $p]; set text [read $h]; close $h; set text}
set h [open $p w]; puts -nonewline $h "edited at the path"; close $h
report freeze {$fv freeze done}
report rename {[$fv project] name )" + c.newProject + R"(}
)",
                                          c.locale, home);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto seen = reports(result);
    const std::string expected = home + "/" + c.file;
    ASSERT_TRUE(seen.count("path") && seen.at("path").size() == 4) << result.out;
    EXPECT_EQ(seen.at("path")[1], "0") << result.out;
    EXPECT_EQ(seen.at("path")[3], expected);
    for (const char* step : {"synch", "freeze", "rename"})
        EXPECT_EQ(seen.at(step).at(1), "0") << step << ": " << result.out;
    EXPECT_EQ(seen.at("there").at(3), "1");
    EXPECT_EQ(seen.at("read").at(3), std::string(c.version) + " as the repository keeps it ");
    // The edits written at the path were uploaded at the freeze.
    EXPECT_EQ(uploads(), std::vector<std::string>{hexOf("edited at the path")});
    // The rename moved the project's directory, the file with it.
    const std::string moved = home + "/" + c.newProject + c.file.substr(c.file.find('/'));
    EXPECT_TRUE(fs::exists(moved)) << moved;
    EXPECT_FALSE(fs::exists(expected));
    // The move is announced with the paths as the person reads them.
    EXPECT_NE(result.out.find(home + "/" + c.newProject), std::string::npos) << result.out;
}

// "Ü" and "ü" as UTF-8.
const std::string bigU = "\xC3\x9C";
const std::string smallU = "\xC3\xBC";

INSTANTIATE_TEST_SUITE_P(
    FileNames, LocalPaths,
    testing::Values(LocalCase{"utf8", "C.UTF-8", "h" + smallU + "me", "\xC3\x9C" "bersicht", "Umlaut",
                              "N" "\xC3\xAB" "w",
                              "Proj/Main_2/Analysis/" + bigU + "bersicht/" + bigU + "se_Case_Model.txt"},
                    LocalCase{"ascii", "C", "home", "", "Model", "New",
                              "Proj/Main_2/Analysis/Billing/Use_Case_Model.txt"}),
    [](const testing::TestParamInfo<LocalCase>& info) { return std::string(info.param.name); });

TEST_F(FileNamesProgram, PathAndVersionArgumentsAreCheckedBeforeAnythingIsSentOrWritten) {
    start();
    tree.makeDirectory("dir");
    tree.write("dir/??.txt", "beside\n");
    const std::string chinese = "\xE4\xB8\xAD";
    const std::string script = std::string(reportScript) + R"(
set context [ClientContext::global]
$context setLevelPath /Corp
set proj [[$context currentCorporate] findProject Proj]
set sv [ExternalFileVersion new )" + idText(externalFiles + "Guide") + R"(]
report version {$proj findConfigVersion Main "1)" + chinese + R"("}
report link {[SystemVersion new )" + idText("Corp/Proj/Main/1/Analysis/Billing") +
                               R"(] createExternalLink doc txt "/docs/)" + chinese + R"(.txt"}
report accented {$sv downLoadFrozenContents "dir/r)" + "\xC3\xA9" "sum" "\xC3\xA9" R"(.txt"}
report found {file exists "dir/r)" + "\xC3\xA9" "sum" "\xC3\xA9" R"(.txt"}
)";
    ProgramResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto seen = reports(result);
    for (const char* refused : {"version", "link"}) {
        EXPECT_EQ(seen.at(refused).at(1), "1") << refused;
        EXPECT_EQ(seen.at(refused).at(2), "210099") << refused << ": " << seen.at(refused).at(3);
        EXPECT_NE(seen.at(refused).at(3).find("U+4E2D"), std::string::npos) << seen.at(refused).at(3);
    }
    // Neither "1?" nor the base name "?" went out.
    EXPECT_EQ(sentHex().find("00000002313f"), std::string::npos);
    EXPECT_EQ(sentHex().find("000000013f"), std::string::npos);
    EXPECT_EQ(seen.at("accented").at(1), "0") << seen.at("accented").at(3);
    EXPECT_EQ(seen.at("found").at(3), "1");

    const size_t fetched = transfers();
    // Under the C locale "中" can be no file name: the download is refused,
    // nothing is fetched and the file beside keeps its bytes. (The script is
    // read as Latin-1 there: the character is written as Tcl's escape.)
    result = run(std::string(reportScript) + R"(
set sv [ExternalFileVersion new )" + idText(externalFiles + "Guide") + R"(]
report chinese {$sv downLoadFrozenContents "dir/\u4E2D\u6587.txt"}
set context [ClientContext::global]
$context setLevelPath /Corp
report rename {[[$context currentCorporate] findProject Proj] name "Pro\u20AC"}
)",
                 "C");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    seen = reports(result);
    EXPECT_EQ(seen.at("chinese").at(1), "1");
    EXPECT_EQ(seen.at("chinese").at(2), "210142") << seen.at("chinese").at(3);
    EXPECT_EQ(readWholeFile(tree / "dir/??.txt"), "beside\n");
    EXPECT_EQ(transfers(), fetched);
    // A project's new name the locale cannot hold is refused before the
    // server is asked to rename it ("Pro€" in Windows-1252 never went out).
    EXPECT_EQ(seen.at("rename").at(1), "1");
    EXPECT_EQ(seen.at("rename").at(2), "210142") << seen.at("rename").at(3);
    EXPECT_EQ(sentHex().find("50726f80"), std::string::npos);
}

TEST_F(FileNamesProgram, AMessageNamesAWordAsItIsWritten) {
    start();
    const std::string cafe = "Caf\xC3\xA9";
    const std::string program = "/nonexistent/pr\xC3\xB6gram \xE2\x82\xAC";
    // U+1F600 as UTF-8, as an editor saves it.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const ProgramResult result = run(std::string(reportScript) + R"(
report location {OpenLocation new )" + cafe + R"(}
report system {system ")" + program + R"("}
set context [ClientContext::global]
$context setLevelPath /Corp
report long {[$context currentCorporate] findProject "[string repeat x 200])" + emoji + R"("}
)");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto seen = reports(result);
    EXPECT_NE(seen.at("location").at(3).find("\"" + cafe + "\""), std::string::npos) << result.out;
    EXPECT_NE(seen.at("system").at(3).find("'" + program + "' failed"), std::string::npos) << result.out;
    // The refused character by its code point and place, the text cut.
    const std::string& longText = seen.at("long").at(3);
    EXPECT_EQ(seen.at("long").at(2), "210099");
    EXPECT_NE(longText.find("U+1F600"), std::string::npos) << longText;
    EXPECT_NE(longText.find("201"), std::string::npos) << longText;
    EXPECT_LT(longText.size(), 200u) << longText;
}

// Under C.UTF-8 a name beyond U+FFFF is one the program's own commands take
// as Tcl's do: the same four bytes of UTF-8 on disk.
TEST_F(FileNamesProgram, ANameBeyondTheBasicPlaneIsTakenAsTclTakesIt) {
    start();
    const std::string smile = "\xF0\x9F\x98\x80";
    const std::string folder = "x" + smile + "y";
    ProgramResult result = run(std::string(reportScript) + "set d " + folder + "\n"
                               "report makeDir {BasicFS::makeDir $d}\n"
                               "set f [open $d/a.txt w]; puts -nonewline $f data; close $f\n"
                               "report copyFile {BasicFS::copyFile $d/a.txt $d/b" + smile + ".txt}\n"
                               "report tcl {file copy $d/a.txt $d/c" + smile + ".txt}\n"
                               "set printer [Printer new]\n"
                               "report openFile {$printer openFile T $d/p" + smile + ".ps}\n"
                               "report close {$printer close}\n"
                               "report listed {lsort [glob -tails -directory $d *]}\n");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto seen = reports(result);
    for (const char* step : {"makeDir", "copyFile", "tcl", "openFile", "close", "listed"})
        EXPECT_EQ(seen.at(step).at(1), "0") << step << ": " << seen.at(step).at(3);
    EXPECT_EQ(seen.at("listed").at(3), "a.txt b" + smile + ".txt c" + smile + ".txt p" + smile + ".ps");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tree / folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b" + smile + ".txt", "c" + smile + ".txt",
                                               "p" + smile + ".ps"}));
    EXPECT_EQ(readWholeFile(tree / (folder + "/" + "b" + smile + ".txt")), "data");
    EXPECT_EQ(readWholeFile(tree / (folder + "/" + "p" + smile + ".ps")).rfind("%!PS", 0), 0u);
}

// Under a locale whose codeset Tcl has no encoding for, names written in the
// script's bytes reach their files as those bytes: two names that differ
// beyond ASCII are two files, and a file named in that codeset is found and
// copied. The C library converts the codeset, so nothing is said at start.
TEST_F(FileNamesProgram, AnUnknownCodesetLeavesTclsOwnNamesAsWritten) {
    const std::string locales = chineseLocales();
    if (locales.empty())
        GTEST_SKIP() << "localedef cannot make zh_CN.GB18030 here";
    const std::string bill = "\xD5\xCB\xB5\xA5"; // "账单" in GB18030
    const std::string folder = tree / "names";
    fs::create_directories(folder);
    tree.write("names/" + bill + ".gb", "bill\n");
    const std::string file = tree.write("names.tcl", "cd {" + folder + "}\n"
                                                     "foreach name {K\xC3\xB6ln.txt K\xC3\xA4ln.txt} {\n"
                                                     "    set f [open $name w]; puts -nonewline $f $name; close $f\n"
                                                     "}\n"
                                                     "puts [llength [glob K*]]\n"
                                                     "file delete K\xC3\xA4ln.txt\n"
                                                     "puts [file exists K\xC3\xB6ln.txt]\n"
                                                     "set found [glob *.gb]\n"
                                                     "puts [llength $found]\n"
                                                     "file copy [lindex $found 0] copy-[lindex $found 0]\n"
                                                     "puts $found\n");
    ProgramResult result =
        ProgramRun({file}).environment("LOCPATH", locales).environment("LC_ALL", "zh_CN.GB18030").run();
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err.find("210143"), std::string::npos) << result.err;
    const std::vector<std::string> lines = result.outLines();
    ASSERT_EQ(lines.size(), 6u) << result.out;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
              (std::vector<std::string>{"2", "1", "1", bill + ".gb"}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"K\xC3\xB6ln.txt", "copy-" + bill + ".gb", bill + ".gb"}));
    EXPECT_EQ(readWholeFile(folder + "/K\xC3\xB6ln.txt"), "K\xC3\xB6ln.txt");
    EXPECT_EQ(readWholeFile(folder + "/copy-" + bill + ".gb"), "bill\n");
}

// Under a locale whose codeset Tcl has no encoding for, the person's bytes
// are not taken for Latin-1: a Chinese project name in GB18030 is read as
// the locale writes it and refused where it would become the suite's text,
// and nothing of it goes out. The locale is made for the test where the system
// has its sources.
TEST_F(FileNamesProgram, AnUnknownCodesetRefusesThePersonsTextBeyondAscii) {
    const std::string locales = chineseLocales();
    if (locales.empty())
        GTEST_SKIP() << "localedef cannot make zh_CN.GB18030 here";
    start();
    // "账单" in GB18030; read as Latin-1 these bytes would be "ÕËµ¥".
    const std::string bill = "\xD5\xCB\xB5\xA5";
    tree.write("user.txt", "K5_levelpath=;\n");
    const std::string file = tree.write("script.tcl", std::string(reportScript) + R"(
set context [ClientContext::global]
$context setLevelPath /Corp
report chinese {[$context currentCorporate] findProject ")" + bill + R"("}
report plain {[[$context currentCorporate] findProject Proj] name}
)");
    ProgramResult result = ProgramRun({file})
                               .environment("LOCPATH", locales)
                               .environment("LC_ALL", "zh_CN.GB18030")
                               .environment("K5_brokerport", std::to_string(peer->udpPort()))
                               .environment("KadmoUserEnv", tree / "user.txt")
                               .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                               .run();
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err.find("210143"), std::string::npos) << result.err;
    auto seen = reports(result);
    EXPECT_EQ(seen.at("chinese").at(1), "1");
    EXPECT_EQ(seen.at("chinese").at(2), "210099") << seen.at("chinese").at(3);
    EXPECT_EQ(seen.at("plain").at(1), "0") << seen.at("plain").at(3);
    EXPECT_EQ(seen.at("plain").at(3), "Proj");
    // Neither the bytes, nor the name in UTF-8, nor a stand-in for it went
    // out: the one findProject (Corporate's operation 14) the peer saw is
    // the plain one's.
    for (const char* hex : {"d5cbb5a5", "e8b4a6e58d95", "3f3f", "efbfbd"})
        EXPECT_EQ(sentHex().find(hex), std::string::npos) << hex;
    size_t finds = 0;
    for (const auto& call : peer->calls())
        finds += call.text("interface") == "Corporate" && call.text("op") == "14" ? 1 : 0;
    EXPECT_EQ(finds, 1u);
}

} // namespace
