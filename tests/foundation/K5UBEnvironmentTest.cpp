// The process configuration: the order of its sources, the access kinds
// across parts, exporting sets to the process environment, and saving.
#include "foundation/K5UBEnvironment.h"
#include "foundation/CommandLineOptions.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "foundation/Messenger.h"
#include "foundation/ProcessEnvironment.h"

#include "ConfigurationFixture.h"
#include "tests/platform/LackingFileSystem.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class K5UBEnvironmentTest : public ConfigurationFixture {
protected:
    // A store loaded from the current files and environment, installed as
    // the process configuration for the rest of the test.
    K5UBEnvironment& loadedStore() {
        store = std::make_unique<K5UBEnvironment>();
        store->load();
        K5Environment* previous = setGlobalEnvironment(store.get());
        if (!hadPrevious) {
            hadPrevious = true;
            previousStore = previous;
        }
        return *store;
    }

    void TearDown() override {
        if (hadPrevious)
            setGlobalEnvironment(previousStore);
        ConfigurationFixture::TearDown();
    }

    std::unique_ptr<K5UBEnvironment> store;
    K5Environment* previousStore = nullptr;
    bool hadPrevious = false;
};

TEST_F(K5UBEnvironmentTest, BuiltInDefaultsAndTheirToolVariants) {
    K5UBEnvironment& env = loadedStore();
    EXPECT_EQ(valueOf(env, K5_orb_timeout), "60000");
    EXPECT_EQ(valueOf(env, K5_imphost), "localhost");
    EXPECT_EQ(valueOf(env, K5_hidden_flows), "");
    EXPECT_EQ(valueOf(env, K5_ps_printer), "");
    EXPECT_EQ(valueOf(env, K5_dbms), "(absent)");
    EXPECT_EQ(accessOf(env, K5_orb_timeout), K5_RW);
    EXPECT_EQ(env.find(K5_orb_timeout)->changed, 0);

    struct {
        const char* name;
        const char* tool;
        const char* value;
    } cases[] = {
        {K5_font, "reptool", "Arial-normal-12-0"},
        {K5_font, "ude", "Arial-normal-15-0"},
        {K5_font, "nosuchtool", "Courier New-normal-16-0"},
        {K5_font, "", "Courier New-normal-16-0"},
        {K5_heartbeat_interval, "server", "300"},
        {K5_heartbeat_interval, "broker", "60"},
        {K5_heartbeat_interval, "other", "60"},
        {K5_max_missed_heartbeats, "server", "12"},
        {K5_select_conns, "etd", "1"},
        {K5_show_visibility, "ObjectDesign", "1"},
        {K5_show_visibility, "other", "0"},
        {K5_sel_color, "vb", "#140#160#200"},
        {K5_font_bold, "vb", "Times New Roman-bold-15-0"},
    };
    for (const auto& c : cases) {
        const K5Var* var = env.findForTool(c.name, c.tool);
        ASSERT_NE(var, nullptr) << c.name << " " << c.tool;
        EXPECT_STREQ(var->value.chars(), c.value) << c.name << " " << c.tool;
    }
}

TEST_F(K5UBEnvironmentTest, HomeFromEnvironmentUserFileOrInstallation) {
    EXPECT_EQ(valueOf(loadedStore(), K5_home), root.string());

    unsetProcessEnvironment("K5_HOME");
    EXPECT_EQ(valueOf(loadedStore(), K5_home), ZIDIRID_INSTALL_ROOT);

    // The user file is read first, so it can say where the installation is.
    std::filesystem::create_directories(root / "inst" / "etc");
    writeFile((root / "inst" / "etc" / "k5env.k5env").string(), "K5_from_inst=yes\n");
    writeFile(userFile(), "K5_home=" + (root / "inst").string() + "\n");
    K5UBEnvironment& env = loadedStore();
    EXPECT_EQ(valueOf(env, K5_home), (root / "inst").string());
    EXPECT_EQ(valueOf(env, "K5_from_inst"), "yes");
}

TEST_F(K5UBEnvironmentTest, EachSourceWinsOverTheEarlierOnes) {
    EXPECT_EQ(valueOf(loadedStore(), K5_orb_timeout), "60000");
    setProcessEnvironment("K5_ORB_TIMEOUT", "100");
    EXPECT_EQ(valueOf(loadedStore(), K5_orb_timeout), "100");
    writeFile(installationFile(), "K5_orb_timeout=200\n");
    EXPECT_EQ(valueOf(loadedStore(), K5_orb_timeout), "200");
    writeFile(userFile(), "K5_orb_timeout=300\n");
    EXPECT_EQ(valueOf(loadedStore(), K5_orb_timeout), "300");

    char prog[] = "prog", option[] = "-K5_ORB_TIMEOUT=400";
    char* words[] = {prog, option, nullptr};
    int count = 2;
    loadedStore();
    applyConfigurationOptions(&count, words);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(valueOf(*store, K5_orb_timeout), "400");
    EXPECT_EQ(accessOf(*store, K5_orb_timeout), K5_PW);

    // The option reached the process environment with its kind, so a store
    // loaded afresh (a child process) keeps it over both files.
    EXPECT_STREQ(lookupProcessEnvironment("K5_orb_timeout"), "400;PW");
    K5UBEnvironment& fresh = loadedStore();
    EXPECT_EQ(valueOf(fresh, K5_orb_timeout), "400");
    EXPECT_EQ(accessOf(fresh, K5_orb_timeout), K5_PW);
}

TEST_F(K5UBEnvironmentTest, ProtectedValuesAcrossParts) {
    setProcessEnvironment("K5_PS_MODE", "portrait;RO");
    setProcessEnvironment("K5_X", "1;PW");
    setProcessEnvironment("K5_Y", "1;PW");
    setProcessEnvironment("K5_Z", "1;PW");
    setProcessEnvironment("K5_Q", "1;PW");
    setProcessEnvironment("K5_OPEN", "1");
    writeFile(installationFile(), "K5_ps_mode=landscape\nK5_x=2\nK5_y=2;PW\n");
    writeFile(userFile(), "K5_ps_mode=landscape;PO\n"
                          "K5_x=3\n"
                          "K5_y=3;RO\n"
                          "K5_z=3;PW\n"
                          "K5_q=3;PO\n"
                          "K5_open=3;PW\n");
    K5UBEnvironment& env = loadedStore();
    EXPECT_EQ(valueOf(env, K5_ps_mode), "portrait");
    EXPECT_EQ(accessOf(env, K5_ps_mode), K5_RO);
    // A PW value stands against the installation file and the user file's
    // RW and RO entries ...
    EXPECT_EQ(valueOf(env, "K5_x"), "1");
    EXPECT_EQ(valueOf(env, "K5_y"), "1");
    // ... but not against its PW and PO entries.
    EXPECT_EQ(valueOf(env, "K5_z"), "3");
    EXPECT_EQ(valueOf(env, "K5_q"), "3");
    EXPECT_EQ(accessOf(env, "K5_q"), K5_PO);
    EXPECT_EQ(valueOf(env, "K5_open"), "3");
    EXPECT_EQ(accessOf(env, "K5_open"), K5_PW);

    // A direct set replaces PW, never RO or PO, and a refused set changes
    // neither the user part nor the process environment.
    EXPECT_EQ(env.set("K5_x", "5", K5_RW), 0);
    EXPECT_EQ(valueOf(env, "K5_x"), "5");
    EXPECT_EQ(accessOf(env, "K5_x"), K5_RW);
    EXPECT_EQ(env.set(K5_ps_mode, "other", K5_RW), -1);
    EXPECT_EQ(env.set("K5_q", "other", K5_PW), -1);
    EXPECT_EQ(valueOf(env, K5_ps_mode), "portrait");
    EXPECT_EQ(env.userPart.find(K5_ps_mode)->value, "landscape");
    EXPECT_EQ(lookupProcessEnvironment("K5_ps_mode"), nullptr);
    EXPECT_STREQ(lookupProcessEnvironment("K5_PS_MODE"), "portrait;RO");
}

TEST_F(K5UBEnvironmentTest, SetGoesToTheUserPartAndTheEnvironment) {
    K5UBEnvironment& env = loadedStore();
    EXPECT_EQ(env.set("K5_GRID_DELTA", "8", K5_PW), 0);
    EXPECT_EQ(valueOf(env, K5_grid_delta), "8");
    EXPECT_EQ(valueOf(env.userPart, K5_grid_delta), "8");
    EXPECT_EQ(env.userPart.find(K5_grid_delta)->changed, 1);
    EXPECT_STREQ(lookupProcessEnvironment("K5_grid_delta"), "8;PW");
    EXPECT_EQ(env.setForTool(K5_font, "ude", "Mono", K5_RW), 0);
    EXPECT_STREQ(lookupProcessEnvironment("K5_font__ude"), "Mono;RW");
    EXPECT_EQ(valueOf(env.basePart, K5_grid_delta), "16");
}

TEST_F(K5UBEnvironmentTest, CopiesKeepTheirOwnParts) {
    writeFile(userFile(), "K5_u=1\n");
    K5UBEnvironment& env = loadedStore();
    K5UBEnvironment copy(env);
    EXPECT_EQ(copy.basePart.owner, &copy);
    EXPECT_EQ(valueOf(copy.userPart, "K5_u"), "1");
    EXPECT_EQ(valueOf(copy, K5_orb_timeout), "60000");
    env.set("K5_u", "2", K5_RW);
    EXPECT_EQ(valueOf(copy, "K5_u"), "1");
    K5UBEnvironment assigned;
    assigned = env;
    EXPECT_EQ(assigned.basePart.owner, &assigned);
    EXPECT_EQ(valueOf(assigned.userPart, "K5_u"), "2");
}

TEST_F(K5UBEnvironmentTest, LoadFailsOnlyWithoutBothFiles) {
    K5UBEnvironment env;
    EXPECT_EQ(env.load(), -1);
    EXPECT_EQ(valueOf(env, K5_orb_timeout), "60000");
    writeFile(userFile(), "");
    EXPECT_EQ(env.load(), 0);
    std::filesystem::remove(userFile());
    writeFile(installationFile(), "");
    EXPECT_EQ(env.load(), 0);
}

TEST_F(K5UBEnvironmentTest, UserFileIsNamedByTheEnvironmentOrLivesInTheHome) {
    EXPECT_STREQ(userEnvironmentFile().fullName(), userFile().c_str());
    unsetProcessEnvironment("KadmoUserEnv");
    PathName inHome = userEnvironmentFile();
    EXPECT_STREQ(inHome.fileName().chars(), "KadmoUserEnv.txt");
}

TEST_F(K5UBEnvironmentTest, SaveWritesTheChangedVariablesSortedOverTheUserFile) {
    writeFile(userFile(), "K5_b=kept;RO\nK5_a=old\n# comment\n");
    K5UBEnvironment& env = loadedStore();
    env.set(K5_zoom, "2.0", K5_RW);
    env.set("K5_a", "new", K5_PW);
    env.set("K5_b", "not taken", K5_RW); // refused: RO in the merged table
    env.set("K5_spaces", "a b ", K5_RW);
    env.set("K5_hash", "#1 % 2", K5_RW);
    env.set("K5_empty", "", K5_RW);
    std::string longValue(3000, 'x');
    env.set("K5_long", longValue.c_str(), K5_RW);
    EXPECT_EQ(env.save(), 0);
    EXPECT_EQ(readFile(userFile()), "K5_a=new;RW\n"
                                    "K5_b=kept;RW\n"
                                    "K5_empty=;RW\n"
                                    "K5_hash=#1 % 2;RW\n"
                                    "K5_long=" +
                                        longValue +
                                        ";RW\n"
                                        "K5_spaces=a b ;RW\n"
                                        "K5_zoom=2.0;RW\n");

    K5FileEnvironment back(PathName(userFile().c_str()));
    ASSERT_EQ(back.load(), 0);
    K5EnvIter it(back);
    int count = 0;
    for (K5Var* var = it.first(); var; var = it.next(), ++count) {
        const K5Var* saved = env.find(var->name);
        ASSERT_NE(saved, nullptr) << var->name.chars();
        EXPECT_EQ(var->value, saved->value) << var->name.chars();
    }
    EXPECT_EQ(count, 7);
    // The file was written beside itself and renamed: nothing else is left.
    for (auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().rfind("k5env", 0), std::string::npos)
            << entry.path();
}

// Files saved by editors on other systems: a UTF-8 byte-order mark before the
// first setting and CRLF line ends. The installation's file shares the reader.
TEST_F(K5UBEnvironmentTest, AByteOrderMarkBeforeTheFirstSettingIsSkipped) {
    const std::string marked = "\xEF\xBB\xBFK5_first=1;RW\r\nK5_second=2;RW\r\n";
    for (const bool user : {true, false}) {
        SCOPED_TRACE(user ? "the user file" : "the installation's file");
        std::filesystem::remove(userFile());
        std::filesystem::remove(installationFile());
        writeFile(user ? userFile() : installationFile(), marked);
        K5UBEnvironment& env = loadedStore();
        EXPECT_EQ(valueOf(env, "K5_first"), "1");
        EXPECT_EQ(valueOf(env, "K5_second"), "2");
        env.set("K5_other", "3", K5_RW);
        ASSERT_EQ(env.save(), 0);
        // The save writes the file in its own form, without the mark.
        EXPECT_EQ(readFile(userFile()),
                  user ? "K5_first=1;RW\nK5_other=3;RW\nK5_second=2;RW\n" : "K5_other=3;RW\n");
    }
}

// A value this format cannot hold is left out with a warning, instead of a
// line that reads back as something else (or as a second setting).
TEST_F(K5UBEnvironmentTest, SaveLeavesOutWhatWouldNotReadBackTheSame) {
    writeFile(userFile(), "K5_keep=1\n");
    K5UBEnvironment& env = loadedStore();
    env.set("K5_semicolon", "a;K5_evil=1", K5_RW);
    env.set("K5_newline", "a\nK5_evil=2", K5_RW);
    env.set("K5_return", "a\rb", K5_RW);
    env.set("K5_leading", " a", K5_RW);
    env.set("K5_tab", "\ta", K5_RW);
    env.set("K5_bad name", "x", K5_RW);
    env.set("K5_good", "a b", K5_RW);
    ExceptionHandler& handler = currentExceptionHandler();
    int mark = handler.setMark();
    EXPECT_EQ(env.save(), 0);
    EXPECT_EQ(readFile(userFile()), "K5_good=a b;RW\nK5_keep=1;RW\n");
    std::vector<std::string> warned;
    for (int i = mark; i < handler.count(); ++i) {
        EXPECT_EQ(handler[i]->severity(), WARNING);
        EXPECT_EQ(handler[i]->number(), 11035);
        warned.push_back(handler[i]->text().chars());
    }
    EXPECT_EQ(warned.size(), 6u);
    for (const char* name :
         {"K5_semicolon", "K5_newline", "K5_return", "K5_leading", "K5_tab", "K5_bad name"})
        EXPECT_EQ(std::count_if(warned.begin(), warned.end(),
                                [&](const std::string& t) { return t.find(name) != t.npos; }),
                  1)
            << name;
    handler.discardFrom(mark);
}

// The save's lock keeps two saves from losing each other's lines; where the
// folder cannot be listed (mode 0333, for a user other than root), the file
// system wants a lock's descriptor open for writing, or has no locks, it
// saves as well, with whatever lock can be had.
TEST_F(K5UBEnvironmentTest, SaveNeedsNoLockTheFolderOrFileSystemDenies) {
    using lackingFileSystem::Lacks;
    struct Case {
        const char* name;
        Lacks lacks;
        std::filesystem::perms folder;
    } cases[] = {
        {"a folder that cannot be listed", {}, std::filesystem::perms(0333)},
        {"record locks", {.recordLocks = true}, std::filesystem::perms(0700)},
        {"record locks, a folder that cannot be listed", {.recordLocks = true}, std::filesystem::perms(0333)},
        {"no locks", {.locks = true}, std::filesystem::perms(0700)},
    };
    const std::filesystem::path folder = root / "hidden";
    setProcessEnvironment("KadmoUserEnv", (folder / "user.txt").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        writeFile((folder / "user.txt").string(), "K5_old=kept\n");
        K5UBEnvironment& env = loadedStore();
        env.set("K5_saved", "42", K5_RW);
        std::filesystem::permissions(folder, c.folder);
        int saved = 0;
        {
            const lackingFileSystem::LackingFileSystem lacking(c.lacks);
            saved = env.save();
        }
        std::filesystem::permissions(folder, std::filesystem::perms(0700));
        EXPECT_EQ(saved, 0) << std::strerror(errno);
        EXPECT_EQ(readFile((folder / "user.txt").string()), "K5_old=kept;RW\nK5_saved=42;RW\n");
    }
}

// The notices of a wait for a lock, counted; the first lets the holder go
// when the test says so.
class LockWaitNotices : public Messenger {
public:
    void printInfo(const Message& message) override {
        if (message.number() == 11047 && ++count == 1 && letGoAtFirst)
            letGoAtFirst->letGo();
    }
    int count = 0;
    LockHolder* letGoAtFirst = nullptr;
};

// A save waits for the lock another process holds, saying so after every
// period, and gives up after the last, the file as it was; in a folder that
// others may write, only the user's own lock file is the save's.
TEST_F(K5UBEnvironmentTest, ASaveWaitsForAHeldLockInPeriodsThenFails) {
    const ShortLockWaits waits;
    TestTree tree(everyonesTemporaryDirectory());
    std::filesystem::permissions(tree.path(), std::filesystem::perms(0755));
    const std::string folder = tree.makeDirectory("saves");
    const std::string file = folder + "/user.txt";
    setProcessEnvironment("KadmoUserEnv", file.c_str());
    for (const LockHold& hold : lockHolds) {
        SCOPED_TRACE(hold.name);
        if (!hold.canBeMade())
            continue;
        writeFile(file, "K5_old=kept\n");
        std::filesystem::permissions(folder, hold.folder);
        K5UBEnvironment& env = loadedStore();
        env.set("K5_saved", "42", K5_RW);
        ExceptionHandler& handler = currentExceptionHandler();
        const int mark = handler.setMark();
        LockWaitNotices notices;
        int saved = 0;
        {
            LockHolder holder(folder, hold.holder());
            ASSERT_TRUE(holder.held());
            if (hold.letGoAtFirstNotice)
                notices.letGoAtFirst = &holder;
            saved = env.save();
        }
        const int cause = errno;
        EXPECT_EQ(notices.count, hold.notices);
        std::vector<int> posted;
        for (int i = mark; i < handler.count(); ++i)
            posted.push_back(handler[i]->number());
        if (hold.changed) {
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(posted, std::vector<int>{});
            EXPECT_EQ(readFile(file), "K5_old=kept;RW\nK5_saved=42;RW\n");
        } else {
            EXPECT_EQ(saved, -1);
            EXPECT_EQ(cause, EWOULDBLOCK);
            EXPECT_EQ(posted, std::vector<int>{11048});
            EXPECT_EQ(readFile(file), "K5_old=kept\n");
        }
        handler.discardFrom(mark);
        std::filesystem::permissions(folder, std::filesystem::perms(0700));
    }
}

TEST_F(K5UBEnvironmentTest, SaveIntoAMissingDirectoryFails) {
    K5UBEnvironment& env = loadedStore();
    env.set("K5_x", "2", K5_RW);
    setProcessEnvironment("KadmoUserEnv", (root / "missing" / "user.txt").c_str());
    EXPECT_EQ(env.save(), -1);
    EXPECT_FALSE(std::filesystem::exists(root / "missing"));
}

// The process configuration is made once per process, hence a fresh one.
TEST_F(K5UBEnvironmentTest, ProcessConfigurationIsLoadedAtFirstUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeFile(userFile(), "K5_lc_ctype=de_DE.UTF-8\nK5_lc_collate=de_DE\n");
    EXPECT_EXIT(
        {
            K5Environment& env = globalEnvironment();
            const char* ctype = lookupProcessEnvironment("LC_CTYPE");
            const char* collate = lookupProcessEnvironment("LC_COLLATE");
            bool ok = &env == &globalEnvironment() && valueOf(env, K5_orb_timeout) == "60000" &&
                      ctype && std::string(ctype) == "de_DE.UTF-8" && collate &&
                      std::string(collate) == "de_DE" &&
                      std::string(std::setlocale(LC_NUMERIC, nullptr)) == "C";
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
