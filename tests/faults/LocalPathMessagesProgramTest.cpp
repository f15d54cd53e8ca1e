// A local path in a file message, under locales of several encodings: a
// print that cannot be made, and a copy, a read and a directory that fail,
// in folders named beyond ASCII. The message names the folder as the person
// wrote it, in the script's result and on the console, even where the
// system's own text cannot hold its letters.
#include "tests/program/ProgramRun.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Folder {
    // As a Tcl script writes it.
    const char* tcl;
    // As the message shows it, in UTF-8 (the test's own encoding).
    const char* shown;
};

const Folder german{"Gr\\u00fc\\u00dfe-\\u00c4pfel", "Gr\xC3\xBC\xC3\x9F" "e-\xC3\x84pfel"};
const Folder russian{"\\u0421\\u0447\\u0451\\u0442", "\xD0\xA1\xD1\x87\xD1\x91\xD1\x82"};

struct Case {
    const char* locale;
    // The source and the charmap localedef builds it from where the system
    // has not installed it; empty when it is always there.
    const char* source;
    const char* charmap;
    // The charset the output is in, for iconv.
    const char* encoding;
    std::vector<const Folder*> folders;
};

// Whether the locale can be had: installed, or built into `directory`
// (then named by LOCPATH).
bool haveLocale(const Case& c, const std::string& directory, bool& built) {
    built = false;
    const std::string installed = "test \"$(LC_ALL='" + std::string(c.locale) +
                                  "' locale charmap 2>/dev/null)\" = '" + c.encoding + "'";
    if (std::system(installed.c_str()) == 0)
        return true;
    if (*c.source == '\0')
        return false;
    const std::string command = "localedef -i " + std::string(c.source) + " -f " + c.charmap + " '" + directory +
                                "/" + c.locale + "' >/dev/null 2>&1";
    built = std::system(command.c_str()) == 0;
    return built;
}

// The text from one encoding into another.
std::string converted(const TestTree& tree, const std::string& text, const char* from, const char* to) {
    const std::string raw = tree.write("raw.txt", text);
    const std::string command =
        "iconv -f " + std::string(from) + " -t " + to + " '" + raw + "' > '" + (tree / "converted.txt") + "'";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return readWholeFile(tree / "converted.txt");
}

TEST(LocalPathMessagesProgram, NameTheFolderAsWritten) {
    const Case cases[] = {
        {"C.UTF-8", "", "", "UTF-8", {&german, &russian}},
        {"de_DE.UTF-8", "de_DE", "UTF-8", "UTF-8", {&german, &russian}},
        {"ru_RU.KOI8-R", "ru_RU", "KOI8-R", "KOI8-R", {&russian}},
    };
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        TestTree tree;
        const std::string locales = tree.makeDirectory("locales");
        bool built = false;
        if (!haveLocale(c, locales, built))
            continue;
        ++tried;
        // The last folder is also given as the user's configuration file,
        // which a directory cannot be: a warning on the console at start.
        // The script ends with a read in it that fails uncaught, on the
        // console too.
        const Folder& last = *c.folders.back();
        const std::string lastLocal = converted(tree, last.shown, "UTF-8", c.encoding);
        ASSERT_FALSE(lastLocal.empty());
        const std::string configuration = tree.makeDirectory(lastLocal);
        const std::string shownConfiguration = tree.path() + "/" + last.shown;
        std::string script;
        for (const Folder* folder : c.folders) {
            script += "set d \"" + std::string(folder->tcl) + "\"\nfile mkdir $d\n" + R"(
set printer [Printer new]
puts "print [catch {$printer openFile t [file join $d sub report.ps]} m] $m"
puts "copy [catch {BasicFS::copyFile [file join $d missing] [file join $d other]} m] $m"
puts "read [catch {BasicFS::readFile [file join $d missing]} m] $m"
puts "mkdir [catch {BasicFS::makeDir [file join $d a b]} m] $m"
$printer delete
)";
        }
        script += "BasicFS::readFile [file join \"" + std::string(last.tcl) + "\" missing]\n";
        const std::string file = tree.write("script.tcl", "cd {" + tree.path() + "}\n" + script);
        ProgramRun run({file});
        run.environment("LC_ALL", c.locale)
            .environment("KadmoUserEnv", configuration)
            .environment("HOME", tree.path())
            .environment("XDG_CONFIG_HOME", tree / "xdg");
        if (built)
            run.environment("LOCPATH", locales);
        const ProgramResult result = run.run();
        ASSERT_EQ(result.status, 1) << result.out << result.err;
        const std::string out = converted(tree, result.out, c.encoding, "UTF-8");
        for (const Folder* folder : c.folders) {
            const std::string name = folder->shown;
            for (const std::string& expected :
                 {"ERROR [010202]: The file '" + name + "/sub/report.ps' cannot be created.",
                  "ERROR [011029]: The file '" + name + "/missing' cannot be copied to '" + name + "/other'.",
                  "ERROR [011017]: The file '" + name + "/missing' cannot be opened for reading.",
                  "ERROR [011022]: The directory '" + name + "/a/b' cannot be created."})
                EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
        }
        const std::string err = converted(tree, result.err, c.encoding, "UTF-8");
        for (const std::string& expected :
             {"WARNING [011046]: The configuration file '" + shownConfiguration + "' cannot be read",
              "Error: ERROR [011017]: The file '" + std::string(last.shown) + "/missing' cannot be opened for reading."})
            EXPECT_NE(err.find(expected), std::string::npos) << expected << "\n" << err;
    }
    if (tried < 3)
        GTEST_SKIP() << "only " << tried << " of the 3 locales could be had (localedef is missing or failed)";
}

} // namespace
