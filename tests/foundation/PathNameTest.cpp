// Locations, path names and the path text helpers, with "/" as separator and
// "\" read as "/".
#include "foundation/PathName.h"
#include "foundation/Location.h"
#include "foundation/Message.h"
#include "foundation/PathText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// An empty ext stands both for a name without a dot and for one that ends in a dot; in the second
// case the dot stays in the base.
struct SplitCase {
    const char* text;
    const char* dir;
    const char* base;
    const char* ext;
};

TEST(PathName, SplitsTextIntoDirectoryBaseAndExtension) {
    // The last separator ends the directory, and only a dot after it can start the extension:
    // "a/b.c/d" has none, as its dot belongs to the directory. Of several dots the last one
    // counts, so "file.tar.gz" gives "file.tar" and "gz". Without a separator the directory is
    // ".", and the root keeps its slash.
    const SplitCase cases[] = {
        {"c:/dir/file.tar.gz", "c:/dir", "file.tar", "gz"},
        {"c:\\dir\\file.tar.gz", "c:/dir", "file.tar", "gz"},
        {"/file", "/", "file", ""},
        {"file.", ".", "file.", ""},
        {"dir/file.", "dir", "file.", ""},
        {"name", ".", "name", ""},
        {".profile", ".", "", "profile"},
        {"a/b.c/d", "a/b.c", "d", ""},
        {"dir/", "dir", "", ""},
        {"", ".", "", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        PathName path(c.text);
        EXPECT_STREQ(path.dir().chars(), c.dir);
        EXPECT_STREQ(path.base().chars(), c.base);
        EXPECT_STREQ(path.ext().chars(), c.ext);
    }
}

TEST(PathName, TextIsItsOwnFullNameWithBackslashesRead) {
    EXPECT_STREQ(PathName("a\\b.c").fullName(), "a/b.c");
    // The given text stands, though rebuilding would put "./" in front.
    EXPECT_STREQ(PathName("name").fullName(), "name");
}

struct FullNameCase {
    const char* dir;
    const char* base;
    const char* ext;
    const char* full;
};

TEST(PathName, FullNameJoinsTheParts) {
    // No separator is added after a drive "c:" or after a directory that already ends in one. With
    // base and extension both empty the directory stands alone, while an extension without a base
    // still gets its separator and dot, as in "dir/.cfg".
    const FullNameCase cases[] = {
        {"c:", "x", "y", "c:x.y"},     {"c:/", "x", "", "c:/x"}, {".", "x", "", "./x"},
        {"/", "x", "", "/x"},          {"dir", "", "", "dir"},   {"dir", "", "cfg", "dir/.cfg"},
        {"d\\e", "f", "g", "d/e/f.g"},
    };
    for (const FullNameCase& c : cases) {
        SCOPED_TRACE(c.full);
        PathName path{Location(c.dir), String(c.base), String(c.ext)};
        EXPECT_STREQ(path.fullName(), c.full);
    }
}

// A path name made from text already has a full name, so any change to a part must discard it, or
// fullName would go on returning "dir/file.txt".
TEST(PathName, ChangesDropTheBuiltFullName) {
    PathName path("dir/file.txt");
    path.setExtension("bak");
    EXPECT_STREQ(path.fullName(), "dir/file.bak");

    // This one starts with a full name of its own, "x/y.z", which assignment must not leave
    // behind.
    PathName other("x/y.z");
    other = path;
    EXPECT_STREQ(other.fullName(), "dir/file.bak");
    EXPECT_STREQ(PathName(path).fullName(), "dir/file.bak");
}

// The last two texts are the base and the extension; those before them are joined as directories.
// With just two texts there is no directory, and "." takes its place.
TEST(PathName, ListOfTextsNamesDirectoriesBaseAndExtension) {
    EXPECT_STREQ(PathName("base", "ext").fullName(), "./base.ext");
    EXPECT_STREQ(PathName("c:/dir", "file", "txt").fullName(), "c:/dir/file.txt");
    // The parts are joined as relative locations, so the "./" of "./deeper" disappears.
    EXPECT_STREQ(PathName("c:/dir", "sub", "./deeper", "file", "txt").fullName(),
                 "c:/dir/sub/deeper/file.txt");
    // A null ends the list, as in the traditional call with a trailing null.
    EXPECT_STREQ(PathName("/etc", "k5env", "k5env", nullptr).fullName(), "/etc/k5env.k5env");
    const String dir("/home");
    EXPECT_STREQ(PathName("/", "usr", dir, "x", "y").fullName(), "/usr/home/x.y");
}

TEST(PathName, FileNameAndPathWithoutExtension) {
    PathName path("/srv/data/report.ps");
    EXPECT_STREQ(path.fileName().chars(), "report.ps");
    EXPECT_STREQ(path.pathWithoutExtension().chars(), "/srv/data/report");
    // Taking off the extension must not lose the root's slash, and "dir/", whose base is empty,
    // gives the directory without a separator at its end.
    EXPECT_STREQ(PathName("/report").pathWithoutExtension().chars(), "/report");
    EXPECT_STREQ(PathName("dir/").pathWithoutExtension().chars(), "dir");
    EXPECT_STREQ(PathName("README").fileName().chars(), "README");
}

TEST(PathName, HashIgnoresCase) {
    EXPECT_EQ(hashPathName(PathName("Dir/File.TXT")), hashPathName(PathName("dir/file.txt")));
    // Different names may share a hash in general; this pair differs only in the last letter and
    // shows that the extension takes part.
    EXPECT_NE(hashPathName(PathName("dir/file.txt")), hashPathName(PathName("dir/file.txu")));
}

struct AppendCase {
    const char* own;
    const char* relative;
    const char* joined;
};

TEST(Location, AppendJoinsRelativeLocations) {
    // A leading "./" or "/" of the relative part is dropped and one separator put between the two.
    // A lone "." adds nothing, while ".." is appended as it is: "c:/dir" becomes "c:/dir/..", not
    // "c:/".
    const AppendCase cases[] = {
        {"c:/dir", ".", "c:/dir"},
        {"c:/dir", "./sub", "c:/dir/sub"},
        {"c:/dir", "/sub", "c:/dir/sub"},
        {"c:/", "sub", "c:/sub"},
        {"c:/dir", "sub", "c:/dir/sub"},
        {"c:/dir", "..", "c:/dir/.."},
        // No doubled separator: "//sub" would read as a network path.
        {"/", "/sub", "/sub"},
        {"/", "./sub", "/sub"},
        {"/", "..", "/.."},
        {"c:/dir", "a\\b", "c:/dir/a/b"},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " + " + c.relative);
        Location location(c.own);
        location += Location(c.relative);
        EXPECT_STREQ(location.chars(), c.joined);
        // The + form must agree with +=, which changes its left side.
        EXPECT_STREQ((Location(c.own) + Location(c.relative)).chars(), c.joined);
    }
}

// Source and target are the same object here, so the argument's text must not be lost or grow
// while the own text is being extended.
TEST(Location, AppendToItself) {
    Location location("a/b");
    location.append(location);
    EXPECT_STREQ(location.chars(), "a/b/a/b");
}

TEST(Location, EmptyOrMissingTextIsDot) {
    EXPECT_STREQ(Location().chars(), ".");
    EXPECT_STREQ(Location("").chars(), ".");
    EXPECT_STREQ(Location(static_cast<const char*>(nullptr)).chars(), ".");
    Location location("x");
    // Assignment keeps the same rules as construction: empty text becomes "." and backslashes
    // become slashes.
    location = "";
    EXPECT_STREQ(location.chars(), ".");
    location = String("p\\q");
    EXPECT_STREQ(location.chars(), "p/q");
}

TEST(Location, AppendingToAnEmptyLocationIsFatal) {
    Location location("x");
    // The constructors and assignments tested above turn empty text into ".", so the text has to
    // be emptied through the String base to reach this state.
    static_cast<String&>(location).truncate(0);
    // The append runs in a child process, which must end with exit code 1 and name message 11002
    // on its error output.
    EXPECT_EXIT(location.append(Location("y")), testing::ExitedWithCode(1), "11002");
}

TEST(Location, IsRelative) {
    // A drive alone does not make a location absolute: "c:dir" and "c:" are relative because no
    // separator follows the colon.
    const std::pair<const char*, bool> cases[] = {
        {"//host/share", false},
        {"\\\\host\\share", false},
        {"/dir", false},
        {"c:/dir", false},
        {"c:\\dir", false},
        {"c:dir", true},
        {"c:", true},
        {"dir", true},
        {".", true},
    };
    for (const auto& [text, relative] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Location(text).isRelative(), relative);
    }
}

// A path name is inserted by its full name and a location by its text, both with the backslashes
// already turned.
TEST(PathName, MessageParameters) {
    Message message(ERROR, "cannot copy % to %");
    PathName target("c:\\out\\report.ps");
    message << Location("in\\dir") << target;
    EXPECT_STREQ(message.text().chars(), "cannot copy in/dir to c:/out/report.ps");
}

TEST(Location, StreamsItsText) {
    std::ostringstream out;
    out << Location("a\\b");
    EXPECT_EQ(out.str(), "a/b");
}

// Runs each case in a scratch current directory and puts the old one back.
class MakeAbsolute : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        // The process number in the name keeps test processes that run at the same time out of
        // each other's directory.
        scratch_ = std::filesystem::temp_directory_path() /
                   ("zidirid-location-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch_);
        std::filesystem::current_path(scratch_);
        // The directory is read back from the system and not taken from scratch_, since the
        // temporary directory may be reached through a symbolic link and the system then reports
        // the resolved path.
        cwd_ = std::filesystem::current_path().string();
    }
    void TearDown() override {
        // Leave the scratch directory before removing it, or the process would be left in a
        // directory that no longer exists.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(scratch_);
    }
    std::filesystem::path previous_;
    std::filesystem::path scratch_;
    std::string cwd_;
};

TEST_F(MakeAbsolute, PutsTheCurrentDirectoryInFront) {
    // Absolute texts come back unchanged and still count as success. "c:dir" is handled like any
    // other relative name, and "." gives the current directory without a "/." at its end.
    const std::pair<const char*, std::string> cases[] = {
        {".", cwd_},
        {"./sub", cwd_ + "/sub"},
        {"sub/x", cwd_ + "/sub/x"},
        {"c:dir", cwd_ + "/c:dir"},
        {"/abs", "/abs"},
        {"//host/share", "//host/share"},
    };
    for (const auto& [text, absolute] : cases) {
        SCOPED_TRACE(text);
        Location location(text);
        EXPECT_EQ(location.makeAbsolute(), 0);
        EXPECT_EQ(std::string(location.chars()), absolute);
    }
    PathName path("sub/file.txt");
    EXPECT_EQ(path.makeAbsolute(), 0);
    EXPECT_EQ(std::string(path.fullName()), cwd_ + "/sub/file.txt");
}

TEST_F(MakeAbsolute, AtTheRootNoDoubledSeparator) {
    // The root is the one current directory that already ends in a separator, so joining blindly
    // would give "//x".
    std::filesystem::current_path("/");
    Location location("x");
    EXPECT_EQ(location.makeAbsolute(), 0);
    EXPECT_STREQ(location.chars(), "/x");
}

TEST_F(MakeAbsolute, LongCurrentDirectory) {
    // Deeper than the fixed 260-character buffers such code used to have.
    std::filesystem::path deep = scratch_;
    // Thirty levels of 20 letters and a separator add 630 characters, enough for the check on 600
    // below whatever the scratch path is.
    for (int i = 0; i < 30; ++i)
        deep /= std::string(20, static_cast<char>('a' + i % 26));
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    const std::string expected = std::filesystem::current_path().string() + "/f";
    ASSERT_GT(expected.size(), 600u);
    Location location("f");
    EXPECT_EQ(location.makeAbsolute(), 0);
    EXPECT_EQ(std::string(location.chars()), expected);
}

TEST_F(MakeAbsolute, FailsWhenTheCurrentDirectoryIsGone) {
    const std::filesystem::path gone = scratch_ / "gone";
    std::filesystem::create_directories(gone);
    // The directory must be entered before it is removed; the process then stands in a directory
    // without a name, and asking for the current directory fails.
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    Location location("./x");
    EXPECT_EQ(location.makeAbsolute(), -1);
    // On failure the location keeps its text, including the "./".
    EXPECT_STREQ(location.chars(), "./x");
}

TEST(PathText, SplitUNC) {
    // The starting values make it visible which strings a call has left alone.
    String host("h0"), share("s0"), rest("r0");
    EXPECT_EQ(splitUNC("//host/share/dir/file", host, share, rest), 1);
    EXPECT_STREQ(host.chars(), "host");
    EXPECT_STREQ(share.chars(), "share");
    // The rest keeps its leading separator, and is empty when nothing follows the share.
    EXPECT_STREQ(rest.chars(), "/dir/file");

    EXPECT_EQ(splitUNC("\\\\host\\share", host, share, rest), 1);
    EXPECT_STREQ(share.chars(), "share");
    EXPECT_STREQ(rest.chars(), "");

    host = "h0";
    // The result tells only that the text starts with two separators, so 1 does not mean that the
    // strings were set.
    EXPECT_EQ(splitUNC("//host", host, share, rest), 1);
    EXPECT_STREQ(host.chars(), "h0"); // nothing set without a share
    EXPECT_EQ(splitUNC("/dir/file", host, share, rest), 0);
    EXPECT_EQ(splitUNC("", host, share, rest), 0);
}

TEST(PathText, DirectoryOfAndLastComponent) {
    // Host and share together act as a root: "//host/share" is its own directory and its own last
    // component, and "//host/share/file" is cut no further than the share. A separator at the end
    // leaves an empty last component.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // path, directoryOf, lastComponent
        {"//host/share/dir/file", "//host/share/dir", "file"},
        {"\\\\host\\share\\dir\\file", "//host/share/dir", "file"},
        {"//host/share", "//host/share", "//host/share"},
        {"//host/share/file", "//host/share", "file"},
        {"file", ".", "file"},
        {"/file", "/", "/"},
        {"c:/dir/file.txt", "c:/dir", "file.txt"},
        {"c:\\dir\\file.txt", "c:/dir", "file.txt"},
        {"a/b/", "a/b", ""},
    };
    for (const auto& [path, dir, last] : cases) {
        SCOPED_TRACE(path);
        EXPECT_STREQ(directoryOf(path).chars(), dir);
        EXPECT_STREQ(lastComponent(path).chars(), last);
    }
}

// Both kinds of slash count, positions start at 0, and -1 means there is none: "a/b\c" has them at
// 1 and 3.
TEST(PathText, SeparatorPositions) {
    EXPECT_EQ(firstSeparator("a/b\\c"), 1);
    EXPECT_EQ(lastSeparator("a/b\\c"), 3);
    EXPECT_EQ(firstSeparator("abc"), -1);
    EXPECT_EQ(lastSeparator(""), -1);
}

// Exactly one separator ends up between two texts, whether both, one or neither brought its own. A
// null ends the list, so "ignored" is not added.
TEST(PathText, JoinPathText) {
    EXPECT_STREQ(joinPathText("a", "b", "c").chars(), "a/b/c");
    EXPECT_STREQ(joinPathText("a", "/b", nullptr, "ignored").chars(), "a/b");
    EXPECT_STREQ(joinPathText("/", "etc").chars(), "/etc");
    EXPECT_STREQ(joinPathText("home\\", "\\etc").chars(), "home/etc");
    EXPECT_STREQ(joinPathText(String("x"), "y").chars(), "x/y");
    EXPECT_STREQ(joinPathText("only").chars(), "only");
}

} // namespace
