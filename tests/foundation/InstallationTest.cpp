// Installed files found under the installation roots.
#include "foundation/K5_PathName.h"
#include "foundation/Message.h"
#include "foundation/MessageModule.h"
#include "foundation/ProcessEnvironment.h"

#include "ConfigurationFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Builds small installation trees under the fixture's root and checks which file a name resolves
// to. A test normally sets its roots with useRoots, creates files with touch and then constructs a
// name object, whose found and fullName give the outcome. The roots list and the cached directory
// listings belong to the process, so a file created after its directory was read stays unseen
// until a flush. Tests that need a process without earlier roots or loaded messages run their body
// in a child process.
class InstallationTest : public ConfigurationFixture {
protected:
    // Parent directories are made first, so a test can name a file in folders that do not exist
    // yet. The content is empty because lookups here depend on the name alone.
    void touch(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        writeFile(path.string(), "");
    }
    // The flush belongs with the new roots: listings read by an earlier lookup would otherwise
    // still be answered.
    void useRoots(std::initializer_list<std::filesystem::path> dirs) {
        CVList<Location> list(0, -1);
        for (auto& d : dirs)
            list.append(new Location(d.c_str()));
        setInstallationRoots(list);
        flushInstallationDirCache();
    }
};

// Without roots the installation directory "K5_home" is the only one; this
// runs in a fresh process, whose roots list is still empty.
TEST_F(InstallationTest, FirstRootIsTheHomeDirectory) {
    // In this style the child starts the test program anew and runs only this test, so it inherits
    // no roots from tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, 0 when every check held, and the names on stderr
    // appear in the failure output. The file that does not exist keeps its relative name,
    // "etc/missing". The final count of 1 shows that the home directory is in the roots list after
    // the lookups.
    EXPECT_EXIT(
        {
            touch(root / "etc" / "prolog");
            touch(root / "etc" / "message" / "message.11");
            K5_EtcName prolog("prolog", "");
            K5_EtcName missing("missing", "");
            K5_MsgName messages(11);
            bool ok = prolog.found == 1 &&
                      std::string(prolog.fullName()) == (root / "etc" / "prolog").string() &&
                      missing.found == 0 && std::string(missing.fullName()) == "etc/missing" &&
                      messages.found == 1 &&
                      std::string(messages.fullName()) ==
                          (root / "etc" / "message" / "message.11").string() &&
                      installationRoots().count() == 1;
            std::fprintf(stderr, "%s|%s|%s\n", prolog.fullName(), missing.fullName(),
                         messages.fullName());
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(InstallationTest, RootsAreSearchedInOrder) {
    useRoots({root / "first", root / "second"});
    // Only the second root has this file, so finding it proves that the search goes on past a root
    // without it.
    touch(root / "second" / "tcl" / "lib.tcl");
    // Both roots have this one, and the first must win.
    touch(root / "first" / "bitmaps" / "a.bm");
    touch(root / "second" / "bitmaps" / "a.bm");
    K5_TclName lib("lib", "tcl");
    EXPECT_EQ(lib.found, 1);
    EXPECT_EQ(std::string(lib.fullName()), (root / "second" / "tcl" / "lib.tcl").string());
    K5_BmName bitmap("a", "bm");
    EXPECT_EQ(std::string(bitmap.fullName()), (root / "first" / "bitmaps" / "a.bm").string());

    // None of these files exist, so fullName answers the path relative to a root. The cases fix
    // the folder for each kind of name, that an empty extension adds no dot ("etc/x"), and that a
    // message number becomes the extension ("message.210").
    struct {
        K5_PathName name;
        const char* relative;
    } cases[] = {
        {K5_BinName("x", "exe"), "bin/x.exe"},        {K5_EtcName("x", ""), "etc/x"},
        {K5_RepName("x", "rpt"), "reports/x.rpt"},    {K5_TplName("x", "tpl"), "templates/x.tpl"},
        {K5_MsgName(210), "etc/message/message.210"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.name.found, 0) << c.relative;
        EXPECT_EQ(std::string(c.name.fullName()), c.relative);
    }
}

TEST_F(InstallationTest, DirectoriesAreReadOnceUntilFlushed) {
    useRoots({root});
    touch(root / "etc" / "old");
    // This lookup does more than find "old": it causes the listing of etc to be kept, which is why
    // "new", created next, is not found until the flush.
    EXPECT_EQ(K5_EtcName("old", "").found, 1);
    touch(root / "etc" / "new");
    EXPECT_EQ(K5_EtcName("new", "").found, 0);
    flushInstallationDirCache();
    EXPECT_EQ(K5_EtcName("new", "").found, 1);
}

TEST_F(InstallationTest, NamesMatchWithoutCaseAndAnswerTheNameOnTheDisk) {
    useRoots({root});
    touch(root / "etc" / "Prolog");
    K5_EtcName prolog("PROLOG", "");
    EXPECT_EQ(prolog.found, 1);
    // The answer has to carry the spelling on the disk, since "PROLOG" would not open the file on
    // a file system that tells case apart.
    EXPECT_EQ(std::string(prolog.fullName()), (root / "etc" / "Prolog").string());
}

// Message files come from etc/message under the first root that has the
// module's file; a module is loaded once per process, hence a fresh one.
TEST_F(InstallationTest, MessageFilesComeFromTheInstallationRoots) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first root has only message.10, so the search for module 11 must pass over it and end in
    // the source directory. The text of message 11035 is then compared with the fallback text to
    // show that the file was really read.
    EXPECT_EXIT(
        {
            setMessageDirectory(String());
            useRoots({root, ZIDIRID_SOURCE_DIR});
            touch(root / "etc" / "message" / "message.10");
            std::string path = messageFilePath(11).chars();
            Message message(WARNING, 11035);
            bool ok = path == ZIDIRID_SOURCE_DIR "/etc/message/message.11" &&
                      std::string(message.text().chars()) != "(Message not available)";
            std::fprintf(stderr, "%s: %s\n", path.c_str(), message.text().chars());
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
