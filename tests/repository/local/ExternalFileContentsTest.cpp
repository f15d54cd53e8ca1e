// The client halves of external file versions at the peer's fixture
// repository: where a version's local file lies, and what freezing,
// unfreezing, copying, synchronising, the explicit transfers and destroying
// do to that file and send to the repository, in which order.
#include "tests/repository/FixtureRepositoryPeer.h"

#include "tests/context/FreshProcess.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <set>

#include "context/ClientContext.h"
#include "repository/ConfigVersion.h"
#include "repository/ExternalFileVersion.h"
#include "repository/FileVersion.h"
#include "repository/local/ExternalFileContents.h"

namespace {

namespace fx = fixtureRepository;
namespace fs = std::filesystem;

// The paths build on one another: a version's fixture path is its name appended to externalFiles,
// such as Corp/Proj/Main/2/Analysis/Billing/externalFiles/Model. changes() later cuts this back to
// the last part, Model.
const std::string workingConfig = "Corp/Proj/Main/2";
const std::string workingSystemVersion = workingConfig + "/Analysis/Billing";
const std::string externalFiles = workingSystemVersion + "/externalFiles/";
// A configuration version of no configuration: no system has a version in it.
const std::string strayConfig = "images/ConfigVersion";
// The time the synchronising cases measure local files against, in seconds: a frozen file of
// updated - 1 is outdated, one of exactly updated is current. It has to agree with the time the
// fixture's versions carry.
const std::time_t updated = 1200003600;

// A property of a fixture object for the scenario: path, name, value.
struct Property {
    std::string object;
    std::string value;
    // Stands last with a default, so that a table can write just object and value, as in {model,
    // "spec.txt"}.
    std::string name = "fileSystemPath";
};

// Answers the permission bits, or -1 when stat fails. As -1 has every bit set, a missing file
// would pass for a writable one, so expectFile checks that the file exists before it asks for the
// mode.
int modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The -1 for a file that cannot be read lies before the times the tests compare with, so a missing
// file fails those checks.
std::time_t modifiedOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
}

// Sets access and modification time to whole seconds, which is also what modifiedOf reads, so the
// two can be compared for equality. A failing ASSERT leaves this helper but not the test that
// called it.
void setModified(const std::string& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// What a local file should be afterwards: missing, or these bytes, with or
// without an owner's write bit.
struct Expected {
    bool exists;
    std::string bytes;
    // Like bytes, not looked at when exists is false. False asks for more than a missing owner's
    // bit: expectFile then wants no write bit at all.
    bool writable = true;
};

// A test starts the peer with startWith or restart, lays local files with write, and calls a
// method on version(...). Afterwards numbers() gives the messages, changes() the requests that
// altered something, and expectFile the state of the local file. D is at first no more than a
// path: the directory exists once a test writes into it, so the code under test also meets the
// case where it is missing.
class ExternalFileContents : public FixtureRepositoryPeer {
protected:
    // The peer with the system version's directory at D (an absolute
    // "fileSystemPath"), the further properties and scenario members.
    void startWith(std::vector<Property> properties = {}, const std::string& more = "") {
        // The vector is taken by value, so adding D's entry does not alter the case's own table.
        // The entry is added at each start, so a test that wants a system version without a
        // directory of its own must call start directly.
        properties.push_back({workingSystemVersion, D});
        std::string list;
        // Each property becomes a list of three texts. With {model, "spec.txt"} the result is the
        // entry for Model, fileSystemPath and spec.txt, then a comma and the entry that gives
        // Billing the directory D.
        for (const Property& p : properties)
            list += std::string(list.empty() ? "[" : ", [") + jsonText(p.object) + ", " +
                    jsonText(p.name) + ", " + jsonText(p.value) + "]";
        // The further members are the inside of an object, such as "file": {"status": 1}, and
        // follow the repository's member; the comma is added only when there are some.
        start("\"repository\": {\"properties\": [" + list + "]}" +
              (more.empty() ? "" : ", " + more));
    }

    // A new peer and broker administration, for the next case of a table.
    void restart(std::vector<Property> properties = {}, const std::string& more = "") {
        // The old peer goes first, so that recorded calls and scripted answers belong to one case.
        // Local files are not touched: tables that need an empty D remove it themselves. Tables
        // call this for their first case too, with no startWith before it.
        stopPeer();
        startWith(std::move(properties), more);
    }

    // Makes a new reference at each call. A test that looks at the proxy's status or state after a
    // call therefore keeps the reference in a variable and asks that one.
    static ExternalFileVersion version(const std::string& name) {
        return ExternalFileVersion(fx::id(externalFiles + name));
    }
    static ConfigVersion config(const std::string& path = workingConfig) {
        return ConfigVersion(fx::id(path));
    }
    // A scripted failure of one operation on one fixture object.
    static std::string failing(const std::string& interface, int op, const std::string& path) {
        // Gives one entry of the "answers" list, and the caller adds the brackets. The object is
        // picked by its id's counter, so the same operation on another object is not caught by
        // this entry.
        return "{\"interface\": \"" + interface + "\", \"op\": " + std::to_string(op) +
               ", \"counter\": " + std::to_string(fx::id(path).counter) +
               ", \"results\": [[\"int\", -1]]}";
    }

    // The calls that change the repository or move contents, in order:
    // interface, operation and the target's name; a file transfer as
    // "transfer", its kind (1 upload, 2 download) and the target's name.
    std::vector<std::string> changes() const {
        // The keys are interface and operation joined by a blank. In the cases below,
        // ExternalFileVersion 1 to 4 go with freeze, unfreeze, destroy and copy; RepositoryObject
        // 1 and 3 enclose an upload, Version 6 and 7 accompany a copy from a background source,
        // and PropertyObject 6 sets a value. A changing operation not listed here would go
        // unnoticed in every check on changes().
        static const std::set<std::string> changing = {
            "ExternalFileVersion 1", "ExternalFileVersion 2", "ExternalFileVersion 3",
            "ExternalFileVersion 4", "RepositoryObject 1",    "RepositoryObject 3",
            "PropertyObject 6",      "Version 6",             "Version 7"};
        std::vector<std::string> found;
        for (const auto& call : repositoryCalls()) {
            const std::string target = call.text("target_path");
            // Keeps what follows the last slash. Without a slash, rfind gives npos and npos + 1
            // wraps to 0, so the whole text is kept.
            const std::string name = target.substr(target.rfind('/') + 1);
            if (call.number("kind") == 2)
                found.push_back("transfer " + call.text("transfer") + " " + name);
            else if (changing.count(call.text("interface") + " " + call.text("op")))
                found.push_back(call.text("interface") + " " + call.text("op") + " " + name);
        }
        return found;
    }
    // The argument bytes of the first call of that operation.
    std::string argumentsOf(const std::string& interface, int op) const {
        for (const auto& call : repositoryCalls())
            if (call.text("interface") == interface && call.number("op") == op)
                return call.text("args_hex");
        // With no such call, the callers' search for an encoded text in the empty result fails, so
        // a request that was not sent cannot pass for one with the right arguments.
        return "";
    }
    // The transfer mode of each file transfer, in order.
    std::vector<std::string> transferModes() const {
        std::vector<std::string> modes;
        for (const auto& call : repositoryCalls())
            if (call.number("kind") == 2)
                modes.push_back(call.text("args_hex"));
        return modes;
    }

    // The messages posted are `expected`; after a failed transfer its own
    // messages may stand before them.
    void expectPosted(const std::vector<int>& expected, bool afterTransfer) const {
        const std::vector<int> got = numbers();
        if (!afterTransfer) {
            EXPECT_EQ(got, expected);
        } else {
            // Compares from the back, so that got has to end with expected: expected {112277,
            // 112145} accepts one further number before these two, but none after them. The size
            // is tested first because std::equal reads as many elements of got as expected has.
            EXPECT_TRUE(got.size() >= expected.size() &&
                        std::equal(expected.rbegin(), expected.rend(), got.rbegin()))
                << testing::PrintToString(got);
        }
    }

    // The local file of a version in D, by its file name.
    std::string inD(const std::string& fileName) const { return D + "/" + fileName; }
    void write(const std::string& path, const std::string& bytes, int mode = 0644) const {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before chmod may take the write permission away. Setting the mode with chmod also keeps
        // the umask out of it.
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), static_cast<mode_t>(mode));
    }
    static void expectFile(const std::string& path, const Expected& expected) {
        SCOPED_TRACE(path);
        // Asserted because the checks below read the file; a failure leaves this helper only, and
        // the calling test goes on.
        ASSERT_EQ(fs::exists(path), expected.exists);
        if (!expected.exists)
            return;
        EXPECT_EQ(readWholeFile(path), expected.bytes);
        // The first check is on the owner's bit alone. A mode of 0464 would pass it as read-only,
        // but fails the second one, as the group could still write.
        EXPECT_EQ((modeOf(path) & 0200) != 0, expected.writable) << std::oct << modeOf(path);
        if (!expected.writable) {
            EXPECT_EQ(modeOf(path) & 0222, 0) << std::oct << modeOf(path);
        }
    }
    // Every file and directory below the scratch tree.
    std::vector<std::string> everything() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(tree.path()))
            names.push_back(entry.path().string());
        // Directory iteration has no fixed order, so two listings can be compared only once
        // sorted. They hold names, not contents.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestTree tree;
    // Must stay below tree: members are initialised in the order of their declaration, and this
    // one is made from tree.
    const std::string D = tree / "billing";
};

// --- Paths ---------------------------------------------------------------------

struct PathCase {
    const char* name;
    const char* version;
    std::vector<Property> properties;
    // Empty stands for a nil ConfigVersion, which leaves path() to find the configuration version
    // itself.
    std::string configVersion;
    // The directory: "D", "D/" and a relative one below it, "" for ".", or
    // an absolute one; base name and extension.
    std::string dir;
    const char* base;
    const char* ext;
    std::vector<int> posted;
    // Texts looked for, in this order, in the first message only; a case without any skips that
    // check.
    std::vector<std::string> texts = {};
};

// A fileSystemPath value decides directory, base and extension; without one, or with an empty one,
// the file's name and type do. A relative value is placed below the system version's directory and
// must not lead out of it. Where there is no path, the answer is an empty PathName, seen as
// directory "." with no base and no extension. The refused cases post 112201 last, while the
// working version without context gets the empty path with no message.
TEST_F(ExternalFileContents, WhereTheLocalFileLies) {
    const std::string model = externalFiles + "Model";
    const PathCase cases[] = {
        {"the file's name and type", "Model", {}, workingConfig, "D", "Use_Case_Model", "txt", {}},
        {"the context of a working version", "Model", {}, "", "D", "Use_Case_Model", "txt", {}},
        {"a bare file name", "Model", {{model, "spec.txt"}}, workingConfig, "D", "spec", "txt", {}},
        {"a relative directory", "Model", {{model, "sub/spec.txt"}}, workingConfig, "D/sub", "spec",
         "txt", {}},
        {"an absolute directory", "Model", {{model, "/abs/dir/spec.txt"}}, workingConfig,
         "/abs/dir", "spec", "txt", {}},
        {"a drive prefix is absolute", "Model", {{model, "c:\\docs\\spec.txt"}}, workingConfig,
         "c:/docs", "spec", "txt", {}},
        {"no extension", "Model", {{model, "README"}}, workingConfig, "D", "README", "", {}},
        {"the last dot divides", "Model", {{model, "a.tar.gz"}}, workingConfig, "D", "a.tar", "gz",
         {}},
        {"the empty value counts as none", "Model", {{model, ""}}, workingConfig, "D",
         "Use_Case_Model", "txt", {}},
        {"a working version without context", "Loose", {}, "", "", "", "", {}},
        {"no version of the system there", "Model", {}, strayConfig, "", "", "", {112264, 112201},
         {"Billing", "ConfigVersion"}},
        // Names and values from the repository stay below D.
        {"a file named ..", "Dots", {}, workingConfig, "", "", "", {112290, 112201}, {".."}},
        {"a value that climbs above D", "Model", {{model, "../../x.txt"}}, workingConfig, "", "",
         "", {112290, 112201}, {"../../x.txt"}},
        {"a value whose file name is ..", "Model", {{model, "sub/.."}}, workingConfig, "", "", "",
         {112290, 112201}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.properties);
        const ConfigVersion in = c.configVersion.empty() ? ConfigVersion() : config(c.configVersion);
        const PathName got = version(c.version)->path(in);
        // Turns the table's short form into the directory: "D/sub" becomes D with "/sub" after it,
        // "" becomes ".", and "/abs/dir" is taken as it stands. This works because no absolute
        // directory in the table begins with a capital D.
        const std::string dir = c.dir.empty()            ? "."
                                : c.dir.rfind("D", 0) == 0 ? D + c.dir.substr(1)
                                                           : c.dir;
        EXPECT_STREQ(got.dir().chars(), dir.c_str());
        EXPECT_STREQ(got.base().chars(), c.base);
        EXPECT_STREQ(got.ext().chars(), c.ext);
        EXPECT_EQ(numbers(), c.posted);
        if (!c.texts.empty()) {
            EXPECT_TRUE(holdsInOrder(textOf(0), c.texts)) << textOf(0);
        }
        EXPECT_EQ(changes(), std::vector<std::string>{});
    }
    // Nothing in this test writes a file, so an entry here could only have been made while asking
    // for a path.
    EXPECT_EQ(everything(), std::vector<std::string>{});
}

// Uses start directly, because startWith would give the system version a directory of its own and
// the corporate's value would not be reached.
TEST_F(ExternalFileContents, TheSystemVersionsDirectoryFollowsTheLevels) {
    // Without a value of its own the system version's directory lies below
    // the corporate's.
    start("\"repository\": {\"properties\": [[\"Corp\", \"fileSystemPath\", " + jsonText(tree.path()) +
          "]]}");
    const PathName got = version("Model")->path(config());
    // Below the corporate's directory come the project, then configuration and version joined as
    // Main_2, then Analysis/Billing, and last the file.
    EXPECT_STREQ(got.fullName(), (tree / "Proj/Main_2/Analysis/Billing/Use_Case_Model.txt").c_str());
    EXPECT_TRUE(posted().empty()) << testing::PrintToString(numbers());
}

// Runs in its own process because it replaces the global environment and moves the global client
// context, which other tests would otherwise inherit. At level 2 there is no configuration version
// to fall back on, so the frozen Guide gets no path; after the move to Main:2 the same unfreeze
// succeeds.
TEST_F(ExternalFileContents, WithoutAConfigurationVersionTheClientContextChooses) {
    expectInFreshProcess([this] {
        std::string faults;
        startWith();
        // Has to come before the next statement, which installs a copy of this configuration: a
        // level path set later would not be in the copy.
        configuration.set("K5_levelpath", "/Corp/Proj", K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        noteUnless(faults, "level", ClientContext::global()->currentLevel(), 2);
        handler.clear();
        const PathName got = version("Guide")->path(ConfigVersion());
        noteUnless(faults, "directory", std::string(got.dir().chars()), ".");
        noteUnless(faults, "base", std::string(got.base().chars()), "");
        noteUnless(faults, "messages", testing::PrintToString(numbers()),
                   testing::PrintToString(std::vector<int>{112200, 112201}));
        handler.clear();
        // A failing path() leaves its own two messages standing, and unfreeze adds its number
        // 112166 behind them.
        noteUnless(faults, "unfreeze", version("Guide")->unfreeze(), -1);
        noteUnless(faults, "its messages", testing::PrintToString(numbers()),
                   testing::PrintToString(std::vector<int>{112200, 112201, 112166}));

        // At a configuration version the client context's is taken.
        handler.clear();
        noteUnless(faults, "move", ClientContext::global()->setLevelPath(String("/Corp/Proj/Main:2")), 0);
        noteUnless(faults, "unfreeze there", version("Guide")->unfreeze(), 0);
        noteUnless(faults, "no messages", handler.count(), 0);
        // Guide had no local file, so a working unfreeze shows in the repository's bytes arriving
        // in D.
        noteUnless(faults, "downloaded", readWholeFile(inD("Guide.txt")), repositoryContents("Guide"));
        return faults;
    });
}

// --- Freezing, unfreezing and the explicit transfers ----------------------------

// One call on a version with or without its local file beforehand: the
// scenario's further members, the result, the messages, the calls that
// change or move contents, and the local file afterwards.
struct LocalFileCase {
    const char* name;
    const char* version;
    const char* fileName;
    // Whether the test writes the file first. The bytes and mode are the test's own: freezing
    // starts from a file of mode 0644, unfreezing from a read-only one.
    bool hasFile;
    std::string more;
    int result;
    std::vector<int> posted;
    std::vector<std::string> changes;
    Expected file;
};

// With a local file, freeze sends RepositoryObject 1, the upload, RepositoryObject 3 and then
// ExternalFileVersion 1; without one it sends the last alone. The freeze comes at the end, so
// after a failed upload the version is not frozen in the repository and the local file stays
// writable. RepositoryObject 3 follows a failed upload as well.
TEST_F(ExternalFileContents, FreezingUploadsTheWorkingFileAndLeavesItReadOnly) {
    const std::string local = "the working contents\n";
    const LocalFileCase cases[] = {
        {"a working version without a file", "Model", "Use_Case_Model.txt", false, "", 0, {},
         {"ExternalFileVersion 1 Model"}, {false, ""}},
        {"a working version with a file", "Model", "Use_Case_Model.txt", true, "", 0, {},
         {"RepositoryObject 1 Model", "transfer 1 Model", "RepositoryObject 3 Model",
          "ExternalFileVersion 1 Model"},
         {true, local, false}},
        {"a frozen version", "Guide", "Guide.txt", false, "", -1, {112175, 112145}, {},
         {false, ""}},
        {"a failing upload", "Model", "Use_Case_Model.txt", true, "\"file\": {\"status\": 1}", -1,
         {112277, 112145},
         {"RepositoryObject 1 Model", "transfer 1 Model", "RepositoryObject 3 Model"},
         {true, local, true}},
        {"a failing freeze in the repository", "Model", "Use_Case_Model.txt", false,
         "\"answers\": [" + failing("ExternalFileVersion", 1, externalFiles + "Model") + "]", -1,
         {}, {"ExternalFileVersion 1 Model"}, {false, ""}},
    };
    for (const LocalFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the previous case would count as this one's local file, since restart
        // renews the peer but not D.
        fs::remove_all(D);
        restart({}, c.more);
        const std::string file = inD(c.fileName);
        if (c.hasFile)
            write(file, local);
        const std::time_t before = std::time(nullptr);
        const ExternalFileVersion frozen = version(c.version);
        EXPECT_EQ(frozen->freeze("done"), c.result);
        // Tells the failing upload by the word "file" in its scenario. The search minds capitals,
        // so "ExternalFileVersion" in the failing freeze's script does not match, and that case's
        // messages are compared exactly.
        expectPosted(c.posted, c.more.find("file") != std::string::npos);
        EXPECT_EQ(changes(), c.changes);
        expectFile(file, c.file);
        if (c.result == 0) {
            EXPECT_NE(argumentsOf("ExternalFileVersion", 1).find(xdrHex("done")), std::string::npos);
            // The repository's new status is read again.
            frozen->guardAccess();
            EXPECT_EQ(frozen.proxy()->status, Version::frozen);
        }
        if (c.hasFile) {
            // Checked after a failed upload too: RepositoryObject 1 goes out before the transfer,
            // with this text among its arguments.
            EXPECT_NE(argumentsOf("RepositoryObject", 1).find(xdrHex("uploading working contents")),
                      std::string::npos);
            if (c.result == 0) {
                EXPECT_EQ(peer->awaitEvent("file_data").text("data_hex"), hexOf(local));
            }
        }
        // Freezing must leave the file with a time no earlier than the start of the call.
        // synchWithFileSystem treats a frozen file older than its version as outdated and would
        // fetch it again.
        if (c.result == 0 && c.hasFile) {
            EXPECT_GE(modifiedOf(file), before);
        }
    }
}

// Contents are downloaded only when the local file is missing; one that is there keeps its bytes
// and just becomes writable. The download comes before ExternalFileVersion 2, so when it fails the
// version is not unfrozen in the repository and no file is left. Working and reused versions are
// both refused with 112176, before any changing request.
TEST_F(ExternalFileContents, UnfreezingGivesTheFileBackWritable) {
    const std::string local = "kept locally\n";
    const LocalFileCase cases[] = {
        {"a frozen version whose file was deleted", "Guide", "Guide.txt", false, "", 0, {},
         {"transfer 2 Guide", "ExternalFileVersion 2 Guide"},
         {true, repositoryContents("Guide"), true}},
        {"a frozen version whose file is there", "Guide", "Guide.txt", true, "", 0, {},
         {"ExternalFileVersion 2 Guide"}, {true, local, true}},
        {"a version in the corporate", "Held", "Held.txt", false, "", -1, {112274, 112166}, {},
         {false, ""}},
        {"a working version", "Model", "Use_Case_Model.txt", false, "", -1, {112176, 112166}, {},
         {false, ""}},
        {"a reused version", "Archive", "Archive.txt", false, "", -1, {112176, 112166}, {},
         {false, ""}},
        {"a failing download", "Guide", "Guide.txt", false, "\"file\": {\"status\": 1}", -1,
         {112166}, {"transfer 2 Guide"}, {false, ""}},
    };
    for (const LocalFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(D);
        restart({}, c.more);
        // Written read-only, so that the check for a writable file proves that unfreezing changed
        // the mode.
        if (c.hasFile)
            write(inD(c.fileName), local, 0444);
        const ExternalFileVersion unfrozen = version(c.version);
        EXPECT_EQ(unfrozen->unfreezeIn(config()), c.result);
        expectPosted(c.posted, !c.more.empty());
        EXPECT_EQ(changes(), c.changes);
        expectFile(inD(c.fileName), c.file);
        if (c.result == 0) {
            unfrozen->guardAccess();
            EXPECT_EQ(unfrozen.proxy()->status, Version::working);
        }
    }
}

TEST_F(ExternalFileContents, TheFrozenContentsGoWhereTheCallerSays) {
    startWith();
    const std::string target = tree.write("copy.txt", "old bytes\n");
    ::chmod(target.c_str(), 0640);
    EXPECT_EQ(version("Guide")->downLoadFrozenContents(PathName(target.c_str())), 0);
    EXPECT_EQ(readWholeFile(target), repositoryContents("Guide"));
    // The bytes are new but the mode is the one set above. As 0640 is not what tree.write's file
    // would commonly have, a target that was replaced without taking its mode over would show
    // here.
    EXPECT_EQ(modeOf(target), 0640);
    // No directory is made for the target.
    const std::string nowhere = tree / "missing/copy.txt";
    EXPECT_EQ(version("Guide")->downLoadFrozenContents(PathName(nowhere.c_str())), -1);
    EXPECT_EQ(numbers().back(), 112218);
    EXPECT_FALSE(fs::exists(tree / "missing"));

    handler.clear();
    EXPECT_EQ(version("Archive")->downLoadFrozenContents(PathName(target.c_str())), -1);
    EXPECT_EQ(numbers(), std::vector<int>{112176});
    // Three calls but one transfer: the missing directory and the status of Archive are both found
    // out before a transfer starts. Synchronising does fetch a reused version, but this method
    // refuses it.
    EXPECT_EQ(changes(), (std::vector<std::string>{"transfer 2 Guide"}));
}

// Here the transfer itself is what fails, unlike the missing directory above. The target's old
// bytes may not be given up before the new ones have arrived in full.
TEST_F(ExternalFileContents, AFailedDownloadKeepsTheTargetsBytes) {
    startWith({}, "\"file\": {\"status\": 1}");
    const std::string target = tree.write("copy.txt", "old bytes\n");
    EXPECT_EQ(version("Guide")->downLoadFrozenContents(PathName(target.c_str())), -1);
    EXPECT_EQ(numbers().back(), 112218);
    EXPECT_EQ(readWholeFile(target), "old bytes\n");
}

// A frozen version is refused with 112175, while a working version without a local file counts as
// success and changes nothing. When RepositoryObject 1 fails, the upload stops there: neither the
// transfer nor RepositoryObject 3 is sent, although RepositoryObject 3 does follow a transfer that
// failed.
TEST_F(ExternalFileContents, AnExplicitUploadNeedsAWorkingVersion) {
    const std::string model = externalFiles + "Model";
    startWith();
    EXPECT_EQ(version("Guide")->upLoadWorkingContents(), -1);
    EXPECT_EQ(numbers(), std::vector<int>{112175});
    // Nothing to upload.
    handler.clear();
    EXPECT_EQ(version("Model")->upLoadWorkingContents(), 0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(changes(), std::vector<std::string>{});

    restart({}, "\"answers\": [" + failing("RepositoryObject", 1, model) + "]");
    write(inD("Use_Case_Model.txt"), "mine\n");
    EXPECT_EQ(version("Model")->upLoadWorkingContents(), -1);
    EXPECT_EQ(numbers(), std::vector<int>{112277});
    EXPECT_EQ(changes(), std::vector<std::string>{"RepositoryObject 1 Model"});
}

// The mode depends on the file and not on the direction, so downloads and uploads are each tried
// with a binary and a text file.
TEST_F(ExternalFileContents, EachTransferCarriesTheModeOfTheFilesClass) {
    startWith();
    const std::string target = tree / "copy";
    write(inD("Drawing.bin"), "drawn\n");
    write(inD("Use_Case_Model.txt"), "modelled\n");
    EXPECT_EQ(version("Sketch")->downLoadFrozenContents(PathName(target.c_str())), 0);
    EXPECT_EQ(version("Guide")->downLoadFrozenContents(PathName(target.c_str())), 0);
    EXPECT_EQ(version("Drawing")->upLoadWorkingContents(), 0);
    EXPECT_EQ(version("Model")->upLoadWorkingContents(), 0);
    // The arguments in hex, in the order of the four calls: Sketch 1, Guide 0, Drawing 1, Model 0,
    // with 1 for binary and 0 for text.
    EXPECT_EQ(transferModes(),
              (std::vector<std::string>{"00000001", "00000000", "00000001", "00000000"}));
    EXPECT_EQ(transferMode(version("Sketch")), RemoteFile::binary);
    EXPECT_EQ(transferMode(version("Guide")), RemoteFile::text);
    EXPECT_TRUE(posted().empty()) << testing::PrintToString(numbers());
}

// --- Synchronising --------------------------------------------------------------

struct SynchCase {
    const char* name;
    const char* version;
    const char* fileName;
    // The local file's bytes before ("" for none) and its modification time.
    std::string before;
    // Without effect when before is empty, as there is then no file to set it on.
    std::time_t modified;
    std::string more;
    int result;
    std::vector<std::string> changes;
    Expected file;
};

// A working file that exists is left alone even when it is older than the repository's copy. A
// frozen or reused one is fetched when its time lies before the version's: updated - 1 leads to a
// transfer, updated does not. A missing file is fetched whatever the status. What arrives for a
// frozen or reused version ends up read-only, for a working version writable.
TEST_F(ExternalFileContents, SynchronisingFetchesAMissingOrOutdatedFile) {
    const std::time_t now = std::time(nullptr);
    const SynchCase cases[] = {
        {"a working file, the repository's copy newer", "Model", "Use_Case_Model.txt", "mine\n",
         updated - 100, "", 0, {}, {true, "mine\n", true}},
        {"a frozen file older than the version", "Guide", "Guide.txt", "stale\n", updated - 1, "",
         0, {"transfer 2 Guide"}, {true, repositoryContents("Guide"), false}},
        {"a reused file older than the version", "Archive", "Archive.txt", "stale\n", updated - 1,
         "", 0, {"transfer 2 Archive"}, {true, repositoryContents("Archive"), false}},
        {"a frozen file of the version's time", "Guide", "Guide.txt", "current\n", updated, "", 0,
         {}, {true, "current\n", false}},
        {"a frozen file newer than the version", "Guide", "Guide.txt", "current\n", now, "", 0, {},
         {true, "current\n", false}},
        {"a missing frozen file", "Guide", "Guide.txt", "", 0, "", 0, {"transfer 2 Guide"},
         {true, repositoryContents("Guide"), false}},
        {"a missing working file", "Model", "Use_Case_Model.txt", "", 0, "", 0,
         {"transfer 2 Model"}, {true, repositoryContents("Model"), true}},
        {"a failing download", "Guide", "Guide.txt", "stale\n", updated - 1,
         "\"file\": {\"status\": 1}", -1, {"transfer 2 Guide"}, {true, "stale\n", true}},
    };
    for (const SynchCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(D);
        restart({}, c.more);
        const std::string file = inD(c.fileName);
        if (!c.before.empty()) {
            // Read-only where a frozen version left it, so that the
            // download must make it writable.
            write(file, c.before, std::string(c.version) == "Model" ? 0644 : 0444);
            setModified(file, c.modified);
        }
        // In the failing case the file starts with mode 0444 and ends writable with its stale
        // bytes: write permission is given for the download, and taken away again only when that
        // succeeds.
        EXPECT_EQ(version(c.version)->synchWithFileSystem(config()), c.result);
        if (c.result == 0) {
            EXPECT_TRUE(posted().empty()) << testing::PrintToString(numbers());
        } else {
            EXPECT_EQ(numbers().back(), 112142);
        }
        EXPECT_EQ(changes(), c.changes);
        expectFile(file, c.file);
        // Where nothing was transferred the file must keep its time as well as its bytes, as a
        // later comparison with the version rests on it.
        if (!c.before.empty() && c.changes.empty()) {
            EXPECT_EQ(modifiedOf(file), c.modified);
        }
    }
}

// --- Copies ---------------------------------------------------------------------

struct CopyCase {
    const char* name;
    // The source: a version below externalFiles/, or another fixture path.
    std::string source;
    const char* target;
    std::vector<Property> properties;
    // Local files before the copy: path below D, bytes.
    std::vector<std::pair<std::string, std::string>> files;
    int result;
    std::vector<int> posted;
    std::vector<std::string> changes;
    // Where the contents land (below D) and what they are.
    std::string landed;
    // Checked only when landed names a file, which the failing cases do not.
    std::string bytes;
};

// The copy in the repository, ExternalFileVersion 4, is sent before a value is set right with
// PropertyObject 6 and before a frozen source is downloaded. Working and background sources are
// read from their local files without a transfer. Refused copies, which are those of a diagram's
// version, onto a frozen version, and of a plain file version, send no changing request.
TEST_F(ExternalFileContents, ACopyBringsTheSourcesContentsIntoThisVersionsFile) {
    const std::string model = externalFiles + "Model";
    const std::string drawing = externalFiles + "Drawing";
    const CopyCase cases[] = {
        {"a working source", drawing, "Model", {}, {{"Drawing.bin", "drawn\n"}}, 0, {},
         {"ExternalFileVersion 4 Model"}, "Use_Case_Model.txt", "drawn\n"},
        {"a frozen source", externalFiles + "Guide", "Model", {},
         {{"Use_Case_Model.txt", "old\n"}}, 0, {},
         {"ExternalFileVersion 4 Model", "transfer 2 Guide"}, "Use_Case_Model.txt",
         repositoryContents("Guide")},
        {"a background source", externalFiles + "Backdrop", "Model", {},
         {{"Backdrop.txt", "behind\n"}}, 0, {},
         {"ExternalFileVersion 4 Model", "Version 6 Backdrop", "Version 7 Backdrop"},
         "Use_Case_Model.txt", "behind\n"},
        {"this version's value is put back, its directories made", drawing, "Model",
         {{model, "new/dir/model.txt"}}, {{"Drawing.bin", "drawn\n"}}, 0, {},
         {"ExternalFileVersion 4 Model", "PropertyObject 6 Model"}, "new/dir/model.txt",
         "drawn\n"},
        // The source's value, which the repository's copy brings along, is
        // emptied: this version's file stays its own.
        {"the source's value is not taken over", drawing, "Model", {{drawing, "other.txt"}},
         {{"other.txt", "drawn\n"}}, 0, {}, {"ExternalFileVersion 4 Model", "PropertyObject 6 Model"},
         "Use_Case_Model.txt", "drawn\n"},
        {"a diagram's version", workingSystemVersion + "/Orders", "Model", {}, {}, -1, {112199},
         {}, "", ""},
        {"onto a frozen version", drawing, "Guide", {}, {}, -1, {112175}, {}, "", ""},
        // A source whose file is external but that is no external file
        // version.
        {"a plain file version", externalFiles + "Plain", "Model", {}, {}, -1, {112132}, {}, "",
         ""},
        {"a failing copy in the repository", drawing, "Model", {}, {{"Drawing.bin", "drawn\n"}},
         -1, {}, {"ExternalFileVersion 4 Model"}, "", ""},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(D);
        // Goes by the case's name: if the name changes in the table and not here, the failure is
        // no longer scripted.
        const bool refusedRemotely = std::string(c.name) == "a failing copy in the repository";
        restart(c.properties, refusedRemotely ? "\"answers\": [" +
                                                      failing("ExternalFileVersion", 4, model) + "]"
                                                : "");
        for (const auto& [path, bytes] : c.files)
            write(inD(path), bytes);
        const FileVersion source(fx::id(c.source));
        const ExternalFileVersion target = version(c.target);
        EXPECT_EQ(target->copy(source), c.result);
        EXPECT_EQ(numbers(), c.posted);
        EXPECT_EQ(changes(), c.changes);
        if (!c.landed.empty())
            expectFile(inD(c.landed), {true, c.bytes, true});
        if (c.result == 0) {
            // A value put back carries the old text, an emptied one none.
            const std::string value = c.properties.empty() || c.properties[0].object != model
                                          ? ""
                                          : c.properties[0].value;
            if (!c.properties.empty()) {
                // The value is the last argument, so the request has to end with it. With
                // properties[0] on Model that is "new/dir/model.txt"; with properties[0] on
                // Drawing it is the encoding of an empty text, because the source's value must not
                // stay on the target.
                EXPECT_TRUE(argumentsOf("PropertyObject", 6).ends_with(xdrHex(value)))
                    << argumentsOf("PropertyObject", 6);
            }
            handler.clear();
            // Asked again after the copy, so that the path the version now reports and the place
            // where the bytes landed are known to agree.
            const PathName after = target->path(config());
            EXPECT_EQ(std::string(after.fullName()), inD(c.landed));
        }
        // None of the refused cases writes this file beforehand, so its presence would mean that a
        // refused copy had begun to bring contents in.
        if (c.result != 0 && !refusedRemotely) {
            EXPECT_FALSE(fs::exists(inD("Use_Case_Model.txt")));
        }
        if (!c.posted.empty() && c.posted[0] == 112199) {
            EXPECT_TRUE(holdsInOrder(textOf(0), {"Orders", "Model"})) << textOf(0);
        }
    }
}

// The nil source is noticed before any call goes out, reading ones included, which is why
// repositoryCalls() is checked here and not just changes().
TEST_F(ExternalFileContents, ANilSourceIsRefused) {
    startWith();
    EXPECT_EQ(version("Model")->copy(FileVersion()), -1);
    ASSERT_EQ(numbers(), std::vector<int>{120039});
    EXPECT_NE(textOf(0).find("\"other\""), std::string::npos) << textOf(0);
    EXPECT_TRUE(repositoryCalls().empty());
}

TEST_F(ExternalFileContents, AFailedLocalCopyLeavesTheTargetAsItWas) {
    startWith();
    // The source's file cannot be read: a directory stands in its place.
    fs::create_directories(inD("Drawing.bin"));
    write(inD("Use_Case_Model.txt"), "old bytes\n");
    EXPECT_EQ(version("Model")->copy(FileVersion(fx::id(externalFiles + "Drawing"))), -1);
    EXPECT_EQ(numbers().back(), 112132);
    EXPECT_EQ(readWholeFile(inD("Use_Case_Model.txt")), "old bytes\n");
    // D must hold just the two entries made above, so a partly written file left beside the target
    // would be found.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(D))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Drawing.bin", "Use_Case_Model.txt"}));
}

// --- Destroying -----------------------------------------------------------------

TEST_F(ExternalFileContents, DestroyingRemovesTheLocalFileAfterTheRepositorysVersion) {
    startWith();
    // Without a file nothing is removed; another file stays in any case.
    write(inD("Other.txt"), "not the version's\n");
    EXPECT_EQ(version("Model")->destroy(), 0);
    EXPECT_EQ(changes(), std::vector<std::string>{"ExternalFileVersion 3 Model"});
    // Read-only on purpose: on POSIX, removing a file needs write permission on its directory and
    // not on the file.
    write(inD("Use_Case_Model.txt"), "mine\n", 0444);
    EXPECT_EQ(version("Model")->destroy(), 0);
    EXPECT_FALSE(fs::exists(inD("Use_Case_Model.txt")));
    EXPECT_TRUE(fs::exists(inD("Other.txt")));
    EXPECT_EQ(changes(), (std::vector<std::string>{"ExternalFileVersion 3 Model",
                                                   "ExternalFileVersion 3 Model"}));
    EXPECT_TRUE(posted().empty()) << testing::PrintToString(numbers());

    // A file whose status cannot be read: a link that leads to itself.
    fs::create_symlink(inD("Guide.txt"), inD("Guide.txt"));
    EXPECT_EQ(version("Guide")->destroy(), -1);
    EXPECT_EQ(numbers().back(), 112140);
    EXPECT_EQ(changes().size(), 2u);

    // A destroyed version is left alone.
    handler.clear();
    const size_t sent = repositoryCalls().size();
    const ExternalFileVersion gone = version("Archive");
    // The state is set by hand on this reference's proxy, so destroy has to be called on the same
    // one. The count covers all calls, so not even a reading one may be sent.
    gone.proxy()->setState(ORB_proxy::destroyed);
    EXPECT_EQ(gone->destroy(), 0);
    EXPECT_EQ(repositoryCalls().size(), sent);
}

// --- A path that cannot be had --------------------------------------------------

struct NoPathCase {
    const char* name;
    std::function<int(const ExternalFileVersion&)> call;
    // The message of the called method itself, which must stand last, behind whatever path()
    // posted.
    int number;
};

// Once there is no path, each of these calls must stop: it answers -1, sends no changing request,
// and leaves the scratch tree with the same entries as before.
TEST_F(ExternalFileContents, WithoutAPathNoHalfTouchesAFile) {
    const NoPathCase cases[] = {
        {"freeze", [](const ExternalFileVersion& v) { return v->freeze("done"); }, 112145},
        {"upLoadWorkingContents", [](const ExternalFileVersion& v) { return v->upLoadWorkingContents(); },
         112277},
        {"synchWithFileSystem",
         [](const ExternalFileVersion& v) { return v->synchWithFileSystem(ConfigVersion()); }, 112142},
        {"copy",
         [](const ExternalFileVersion& v) {
             // Drawing can be copied, as its local file is written below; the failure therefore
             // comes from the target's path and not from the source.
             return v->copy(FileVersion(fx::id(externalFiles + "Drawing")));
         },
         112132},
        {"destroy", [](const ExternalFileVersion& v) { return v->destroy(); }, 112140},
    };
    // Dots names a file "..", and Loose, working, has no context: the empty
    // path name would be the current directory.
    for (const char* name : {"Dots", "Loose"}) {
        for (const NoPathCase& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.name);
            restart();
            fs::create_directories(D);
            write(inD("Drawing.bin"), "drawn\n");
            const std::vector<std::string> before = everything();
            EXPECT_EQ(c.call(version(name)), -1);
            // Asserted because back() on an empty vector is undefined.
            ASSERT_FALSE(numbers().empty());
            EXPECT_EQ(numbers().back(), c.number);
            EXPECT_EQ(changes(), std::vector<std::string>{});
            EXPECT_EQ(everything(), before);
        }
    }
    // A frozen version whose value climbs above D.
    const std::vector<Property> climbing = {{externalFiles + "Guide", "../../x.txt"}};
    const struct {
        const char* name;
        std::function<int()> call;
        int number;
    } frozen[] = {
        {"unfreezeIn", [] { return version("Guide")->unfreezeIn(config()); }, 112166},
        {"synchWithFileSystem", [] { return version("Guide")->synchWithFileSystem(config()); }, 112142},
    };
    for (const auto& c : frozen) {
        SCOPED_TRACE(c.name);
        restart(climbing);
        // D and Drawing.bin still lie here from the loop above, so the listing is not an empty
        // one.
        const std::vector<std::string> before = everything();
        EXPECT_EQ(c.call(), -1);
        // Compared in full, since the cause is the same for both calls: 112290 and 112201 come
        // from path(), as for the climbing values in the path table, and the method's own number
        // follows.
        EXPECT_EQ(numbers(), (std::vector<int>{112290, 112201, c.number}));
        EXPECT_EQ(changes(), std::vector<std::string>{});
        EXPECT_EQ(everything(), before);
    }
}

} // namespace
