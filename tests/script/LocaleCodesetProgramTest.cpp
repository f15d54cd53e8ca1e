// The program under locales whose codeset Tcl has no encoding for: lines
// read whole through every kind of channel, Tcl's own library at work, and
// names beyond ASCII that are the person's letters on disk. The locales are
// made for the test where the system has their sources.
#include "tests/program/ProgramRun.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Locale {
    const char* source;
    const char* charmap;
    // A word of the codeset's own letters, in UTF-8 and in the codeset.
    const char* wordUtf8;
    const char* wordLocal;
};

const Locale locales[] = {
    {"zh_CN", "GB18030", "K\xC3\xB6ln\xE8\xB4\xA6\xE5\x8D\x95",
     "K\x81\x30\x8B\x32ln\xD5\xCB\xB5\xA5"},
    {"zh_HK", "BIG5-HKSCS", "\xE5\xB8\xB3\xE5\x96\xAE", "\xB1\x62\xB3\xE6"},
    {"hy_AM", "ARMSCII-8", "\xD5\x80\xD5\xA1\xD5\xB5", "\xD0\xB3\xDB"},
};

std::string localeName(const Locale& l) {
    return std::string(l.source) + "." + l.charmap;
}

// Whether the byte string is well-formed UTF-8 (no surrogates, no
// overlong forms).
bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto b = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned lead = b(i);
        const size_t n = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
        if (n == 0 || i + n > text.size())
            return false;
        unsigned cp = n == 1 ? lead : lead & (0x7Fu >> n);
        for (size_t k = 1; k < n; ++k) {
            if ((b(i + k) & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& utf8, int count) {
    size_t end = 0;
    for (int n = 0; n < count && end < utf8.size(); ++n) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
    }
    return utf8.substr(0, end);
}

class LocaleCodesetProgram : public testing::Test {
protected:
    // LOCPATH for the locale, made in the tree; empty where it cannot be.
    std::string made(const std::string& source, const std::string& charmap,
                     const std::string& name) {
        const std::string folder = tree / "locales";
        fs::create_directories(folder);
        const std::string make = "localedef -c -i " + source + " -f '" + charmap + "' '" + folder +
                                 "/" + name + "' >/dev/null 2>&1";
        std::system(make.c_str());
        return fs::exists(folder + "/" + name + "/LC_CTYPE") ? folder : std::string();
    }

    ProgramResult run(const std::string& locpath, const std::string& locale,
                      const std::string& script, const std::string& input = "") {
        const std::string file = tree.write("script.tcl", "cd {" + tree.path() + "}\n" + script);
        return ProgramRun({file})
            .environment("LOCPATH", locpath)
            .environment("LC_ALL", locale)
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
            .environment("KadmoUserEnv", tree / "user.txt")
            .input(input)
            .run();
    }

    // The names in a folder of the tree, sorted.
    std::vector<std::string> namesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tree / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestTree tree;
};

// Every line whole from a file, a command's pipe and standard input, also
// where a buffer ends inside a character; Tcl's library, which reads its
// indexes with gets, loads its packages and autoloaded commands.
TEST_F(LocaleCodesetProgram, LinesAreReadWholeAndTclsLibraryLoads) {
    for (const Locale& l : locales) {
        SCOPED_TRACE(localeName(l));
        const std::string locpath = made(l.source, l.charmap, localeName(l));
        if (locpath.empty()) {
            std::cout << "skipped: localedef cannot make " << localeName(l) << "\n";
            continue;
        }
        tree.write("lines.txt", "abc\ndef\nghi\n");
        const std::string word = l.wordLocal;
        tree.write("words.txt", word + "\n" + word + word + "\n" + word + "\n");
        ProgramResult result = run(locpath, localeName(l), R"(
proc lines {f} {
    set out {}
    while {[gets $f line] >= 0} { lappend out $line }
    close $f
    return $out
}
puts "file [lines [open lines.txt]]"
puts "pipe [lines [open {|cat lines.txt}]]"
puts "stdin [lines stdin]"
set f [open words.txt]
fconfigure $f -buffersize 1
set words [lines $f]
set f [open words.txt]
set first [read $f 2]
close $f
set out [open words.out w]
fconfigure $out -encoding utf-8
puts $out [join $words \n]
puts $out $first
close $out
puts "clock [clock format 86400 -gmt 1 -format %Y-%m-%d]"
array set a {x 1}
parray a
puts "tcltest [package vsatisfies [package require tcltest] 2]"
)",
                                   "abc\ndef\nghi\n");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(result.err.find("210143"), std::string::npos) << result.err;
        const std::vector<std::string> lines = result.outLines();
        ASSERT_EQ(lines.size(), 8u) << result.out << result.err;
        EXPECT_EQ(
            std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
            (std::vector<std::string>{"file abc def ghi", "pipe abc def ghi", "stdin abc def ghi",
                                      "clock 1970-01-02", "a(x) = 1", "tcltest 1"}));
        const std::string utf8 = l.wordUtf8;
        EXPECT_EQ(readWholeFile(tree / "words.out"),
                  utf8 + "\n" + utf8 + utf8 + "\n" + utf8 + "\n" + firstCharacters(utf8, 2) + "\n");
    }
}

struct Names {
    const char* source;
    const char* charmap;
    // The names as Tcl escapes, in UTF-8 and in the codeset, in the order
    // the codeset's bytes sort.
    std::vector<std::string> escaped;
    std::vector<std::string> utf8;
    std::vector<std::string> local;
};

// Names built with escapes and read from a UTF-8 file are the person's
// letters on disk: as many files as names, each with its content, each name
// its bytes in the codeset; a copy and a delete move one; a child is given
// those bytes; and the names glob lists write as UTF-8.
TEST_F(LocaleCodesetProgram, NamesBeyondAsciiAreTheCodesetsLetters) {
    const Names cases[] = {
        {"zh_CN",
         "GB18030",
         {"K\\u00e4ln.txt", "K\\u00f6ln.txt", "\\u53d1\\u7968.txt", "\\u8d26\\u5355.txt"},
         {"K\xC3\xA4ln.txt", "K\xC3\xB6ln.txt", "\xE5\x8F\x91\xE7\xA5\xA8.txt",
          "\xE8\xB4\xA6\xE5\x8D\x95.txt"},
         {"K\x81\x30\x8A\x31"
          "ln.txt",
          "K\x81\x30\x8B\x32"
          "ln.txt",
          "\xB7\xA2\xC6\xB1.txt", "\xD5\xCB\xB5\xA5.txt"}},
        {"zh_HK",
         "BIG5-HKSCS",
         {"\\u5e33\\u55ae.txt", "\\u767c\\u7968.txt"},
         {"\xE5\xB8\xB3\xE5\x96\xAE.txt", "\xE7\x99\xBC\xE7\xA5\xA8.txt"},
         {"\xB1\x62\xB3\xE6.txt", "\xB5\x6F\xB2\xBC.txt"}},
    };
    for (const Names& c : cases) {
        const std::string name = std::string(c.source) + "." + c.charmap;
        SCOPED_TRACE(name);
        const std::string locpath = made(c.source, c.charmap, name);
        if (locpath.empty()) {
            std::cout << "skipped: localedef cannot make " << name << "\n";
            continue;
        }
        fs::remove_all(tree / "escaped");
        fs::remove_all(tree / "listed");
        fs::create_directories(tree / "escaped");
        fs::create_directories(tree / "listed");
        std::string escaped;
        std::string listed;
        for (size_t i = 0; i < c.utf8.size(); ++i) {
            escaped += " " + c.escaped[i];
            listed += c.utf8[i] + "\n";
        }
        tree.write("names.txt", listed);
        ProgramResult result = run(locpath, name, R"(
proc fill {folder names} {
    foreach name $names {
        set f [open $folder/$name w]
        fconfigure $f -encoding utf-8
        puts -nonewline $f $name
        close $f
    }
}
proc check {folder names} {
    set good 0
    foreach name $names {
        set f [open $folder/$name]
        fconfigure $f -encoding utf-8
        incr good [expr {[read $f] eq $name}]
        close $f
    }
    return "$good [llength [glob -directory $folder *]]"
}
set escaped [list)" + escaped + R"(]
set f [open names.txt]
fconfigure $f -encoding utf-8
set listed [split [string trimright [read $f] \n] \n]
close $f
fill escaped $escaped
fill listed $listed
puts "escaped [check escaped $escaped]"
puts "listed [check listed $listed]"
set first [lindex $listed 0]
file copy listed/$first moved-$first
file delete listed/$first
puts "moved [file exists moved-$first] [file exists listed/$first]"
set env(ZD_NAME) $first
exec sh -c {printf %s "$ZD_NAME" >child-env.txt}
exec sh -c {printf %s "$1" >child-word.txt} sh $first
set out [open globbed.txt w]
fconfigure $out -encoding utf-8
puts -nonewline $out [join [lsort [glob -tails -directory escaped *]] \n]
close $out
)");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::vector<std::string> lines = result.outLines();
        ASSERT_EQ(lines.size(), 5u) << result.out << result.err;
        const std::string count = std::to_string(c.utf8.size());
        EXPECT_EQ(lines[1], "escaped " + count + " " + count);
        EXPECT_EQ(lines[2], "listed " + count + " " + count);
        EXPECT_EQ(lines[3], "moved 1 0");
        std::vector<std::string> local = c.local;
        std::sort(local.begin(), local.end());
        EXPECT_EQ(namesIn("escaped"), local);
        std::vector<std::string> rest(local.begin(), local.end());
        rest.erase(std::find(rest.begin(), rest.end(), c.local[0]));
        EXPECT_EQ(namesIn("listed"), rest);
        EXPECT_EQ(readWholeFile(tree / ("moved-" + c.local[0])), c.utf8[0]);
        // A child gets the name in the codeset, through env and as a word.
        EXPECT_EQ(readWholeFile(tree / "child-env.txt"), c.local[0]);
        EXPECT_EQ(readWholeFile(tree / "child-word.txt"), c.local[0]);
        const std::string globbed = readWholeFile(tree / "globbed.txt");
        EXPECT_TRUE(validUtf8(globbed)) << globbed;
        std::vector<std::string> sorted = c.utf8;
        std::sort(sorted.begin(), sorted.end());
        std::string expected;
        for (const std::string& n : sorted)
            expected += (expected.empty() ? "" : "\n") + n;
        EXPECT_EQ(globbed, expected);
    }
}

// Where the C library has no converter for the codeset either (one made
// for the test), every byte beyond ASCII reads as its own stand-in and goes
// back out as itself, also after a UTF-8 file kept it; the program says so
// once; lines are whole.
TEST_F(LocaleCodesetProgram, WithoutAConverterBytesKeepTheirStandIns) {
    const std::string charmap = tree / "test.charmap";
    const std::string make =
        "zcat /usr/share/i18n/charmaps/ANSI_X3.4-1968.gz | sed -e "
        "'s/^<code_set_name> .*/<code_set_name> ZIDIRID-TEST-8/' -e '/^% alias/d' -e "
        "'s/^END CHARMAP/<U00E4> \\/xe4 LATIN SMALL LETTER A WITH DIAERESIS\\nEND CHARMAP/' "
        ">'" +
        charmap + "' 2>/dev/null";
    const std::string locpath =
        std::system(make.c_str()) == 0 ? made("C", charmap, "xx.ZIDIRID-TEST-8") : std::string();
    if (locpath.empty())
        GTEST_SKIP() << "localedef cannot make a locale of its own codeset here";
    tree.write("lines.txt", "abc\ndef\nghi\n");
    tree.write("K\xE4\xFF.txt", "bytes");
    ProgramResult result = run(locpath, "xx.ZIDIRID-TEST-8", R"(
set f [open lines.txt]
set out {}
while {[gets $f line] >= 0} { lappend out $line }
close $f
puts "lines $out"
puts "system [encoding system]"
set name [glob K*]
puts "name [string length $name] [scan [string index $name 1] %c] [scan [string index $name 2] %c]"
set f [open $name]
puts "read [read $f]"
close $f
file copy $name copy-$name
set f [open names.txt w]
fconfigure $f -encoding utf-8
puts $f $name
close $f
set f [open names.txt]
fconfigure $f -encoding utf-8
set kept [gets $f]
close $f
file copy $kept kept-$kept
)");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.err.find("WARNING [210143]"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("ZIDIRID-TEST-8"), std::string::npos) << result.err;
    const std::vector<std::string> lines = result.outLines();
    ASSERT_EQ(lines.size(), 6u) << result.out;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
              (std::vector<std::string>{"lines abc def ghi", "system bytes-of-unknown-locale",
                                        "name 7 56548 56575", "read bytes"}));
    // Also by the name a UTF-8 file kept.
    for (const char* copy : {"copy-K\xE4\xFF.txt", "kept-K\xE4\xFF.txt"})
        EXPECT_EQ(readWholeFile(tree / copy), "bytes") << copy;
}

} // namespace
