// The client context's custom files at the peer's fixture repository and in
// an installation of two roots: where each depth searches, what a level
// holds, the installation's location words, the messages of files found
// nowhere or not brought, and the temporary files that must not stay.
#include "tests/context/ContextAtThePeer.h"
#include "tests/context/InstallationTree.h"

#include "foundation/PathName.h"
#include "platform/FileOperations.h"
#include "repository/CustomFileVersion.h"

#include <sys/stat.h>

#include <functional>

namespace {

using namespace fixturePaths;
using Log = std::vector<std::string>;

// The id of the version that the billing system holds of its own k5env file. A download of that
// file must name exactly this id in its request.
const std::string systemK5env = systemVersion + "/customFiles/k5env/1";

// The static helpers write requests in the form of the peer's log, so a test can state the whole
// traffic of an operation and compare it as a list. An empty list then means that the server was
// not asked at all.
class CustomFiles : public ContextAtThePeer {
protected:
    // The arguments of a search for name and type with a configuration
    // version (nil when empty).
    static Bytes searchArguments(const char* name, const char* type,
                                 const std::string& configVersion = "") {
        // The configuration version is always encoded, as a nil id if none is given, because the
        // request has a fixed number of arguments. Searches from a phase or a system pass it;
        // those from a project or a configuration version leave it nil.
        return xdrString(name) + xdrString(type) +
               (configVersion.empty() ? nilId : xdrId(fixtureRepository::id(configVersion)));
    }
    static std::string search(const std::string& level, const char* name, const char* type,
                              const std::string& configVersion = "") {
        return call(level, "CustomLevelVersion", 9, searchArguments(name, type, configVersion));
    }
    static std::string lookUp(const std::string& level, const char* name, const char* type) {
        // Unlike a search, this asks one level for a file of its own, so no configuration version
        // goes with it.
        return call(level, "CustomLevelVersion", 4, xdrString(name) + xdrString(type));
    }
    // The file-transfer request of a download in text mode.
    static std::string download(const std::string& version) {
        return version + "   " + hexOf(words({0}));
    }

    PathName target(const char* name = "out") const {
        // This gives just a path inside the test's own tree and creates no file. Tests that share
        // the default name write to the same place.
        return PathName((installation.tree / name).c_str());
    }

    InstallationTree installation;
};

TEST_F(CustomFiles, EachDepthSearchesFromItsLevelElseTheInstallationGivesTheFile) {
    start();
    struct Case {
        const char* path;
        Log calls;
    };
    // The first two positions lie above the project and cause no request. From the project down
    // there is one search, sent to the deepest level of the path. The peer has no file x of type
    // y, so each case falls through to the installation.
    const Case cases[] = {
        {"", {}},
        {"/Corp", {}},
        {"/Corp/Proj", {search(project, "x", "y")}},
        {"/Corp/Proj/Main:1", {search(configVersion, "x", "y")}},
        {"/Corp/Proj/Main:1/Analysis.Analysis", {search(phaseVersion, "x", "y", configVersion)}},
        {billingPath, {search(systemVersion, "x", "y", configVersion)}},
        {ordersPath, {search(systemVersion, "x", "y", configVersion)}},
    };
    ClientContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(context.setLevelPath(String(c.path)), 0);
        // Both marks are taken after the move, so the requests of setLevelPath itself do not count
        // as part of the download.
        const size_t before = requestLog().size();
        const int mark = handler.count();
        EXPECT_EQ(context.downLoadCustomFile("x", "y", "etc", target()), 0);
        EXPECT_EQ(readWholeFile(target().fullName()), "first root");
        EXPECT_EQ(requestLogFrom(before), c.calls);
        // A search that finds nothing is not an error as long as the installation has the file, so
        // it must leave no message behind.
        EXPECT_TRUE(messages(mark).empty()) << testing::PrintToString(messages(mark));
    }
}

TEST_F(CustomFiles, TheOperationsAnswerByLevelAndLocationWord) {
    start();
    const auto temporaryBefore = installation.temporaryFiles();
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String(billingPath)), 0);
    using Operation = std::function<int(const ClientContext&, const PathName&)>;
    // The requests and messages are complete lists in order, so an extra request or message fails
    // the case just as a missing one does.
    struct Case {
        const char* what;
        Operation operation;
        int result;
        Log calls;
        std::vector<Expected> posted;
    };
    // Levels 0 and 1 read the installation without a request, 2 to 5 ask the project,
    // configuration version, phase or system, and 6 holds no custom files. When one given level
    // lacks the file, the result is -1 without a message, whereas the download that searches posts
    // 115020. With the word ETC that download posts 115021 first and then 115020. The last
    // argument of customFileExists says whether the installation counts after the search.
    const Case cases[] = {
        {"found nowhere",
         [](auto& c, auto& to) { return c.downLoadCustomFile("none", "y", "etc", to); },
         -1,
         {search(systemVersion, "none", "y", configVersion)},
         {{ERROR, 115020, {"none", "y"}}}},
        {"a location word in other letter case",
         [](auto& c, auto& to) { return c.downLoadCustomFileAt(0, "x", "y", "ETC", to); },
         -1,
         {},
         {{ERROR, 115021, {"ETC", "x", "y"}}}},
        {"found nowhere for that word",
         [](auto& c, auto& to) { return c.downLoadCustomFile("x", "y", "ETC", to); },
         -1,
         {search(systemVersion, "x", "y", configVersion)},
         {{ERROR, 115021, {"ETC", "x", "y"}}, {ERROR, 115020, {"x", "y"}}}},
        {"no installation file",
         [](auto& c, auto& to) { return c.downLoadCustomFileAt(1, "none", "y", "etc", to); },
         -1,
         {},
         {}},
        {"a level without the file",
         [](auto& c, auto& to) { return c.downLoadCustomFileAt(3, "none", "k5env", "etc", to); },
         -1,
         {lookUp(configVersion, "none", "k5env")},
         {}},
        {"a level without custom files",
         [](auto& c, auto& to) { return c.downLoadCustomFileAt(6, "k5env", "k5env", "etc", to); },
         -1,
         {},
         {}},
        {"a download the server refuses",
         [](auto& c, auto& to) { return c.downLoadCustomFileAt(4, "broken", "k5env", "etc", to); },
         -1,
         {lookUp(phaseVersion, "broken", "k5env"),
          download(phaseVersion + "/customFiles/broken/1")},
         {{ERROR, 115022, {"broken", "k5env"}}}},
        {"a level's file",
         [](auto& c, auto& to) { return c.downLoadCustomFileAt(5, "k5env", "k5env", "etc", to); },
         0,
         {lookUp(systemVersion, "k5env", "k5env"), download(systemK5env)},
         {}},
        {"the installation at level 1",
         [](auto& c, auto&) { return c.customFileExistsAt(1, "x", "y", "etc"); },
         1,
         {},
         {}},
        {"the installation for a word in other letter case",
         [](auto& c, auto&) { return c.customFileExistsAt(1, "x", "y", "ETC"); },
         0,
         {},
         {{ERROR, 115021, {"ETC", "x", "y"}}}},
        {"no file at level 6",
         [](auto& c, auto&) { return c.customFileExistsAt(6, "k5env", "k5env", "etc"); },
         0,
         {},
         {}},
        {"a file at level 5",
         [](auto& c, auto&) { return c.customFileExistsAt(5, "k5env", "k5env", "etc"); },
         1,
         {lookUp(systemVersion, "k5env", "k5env")},
         {}},
        {"none at level 2",
         [](auto& c, auto&) { return c.customFileExistsAt(2, "x", "y", "etc"); },
         0,
         {lookUp(project, "x", "y")},
         {}},
        {"searched only",
         [](auto& c, auto&) { return c.customFileExists("x", "y", "etc", 0); },
         0,
         {search(systemVersion, "x", "y", configVersion)},
         {}},
        {"searched, then the installation",
         [](auto& c, auto&) { return c.customFileExists("x", "y", "etc", 1); },
         1,
         {search(systemVersion, "x", "y", configVersion)},
         {}},
        {"found by the search",
         [](auto& c, auto&) { return c.customFileExists("k5env", "k5env", "etc", 0); },
         1,
         {search(systemVersion, "k5env", "k5env", configVersion)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = requestLog().size();
        const int mark = handler.count();
        EXPECT_EQ(c.operation(context, target()), c.result);
        EXPECT_EQ(requestLogFrom(before), c.calls);
        EXPECT_EQ(messages(mark), seen(c.posted));
    }
    // Checked once after all the cases, so a temporary file left by either a successful or a
    // refused download would show here.
    EXPECT_EQ(installation.temporaryFiles(), temporaryBefore);
}

TEST_F(CustomFiles, EachLocationWordNamesItsOwnDirectory) {
    const char* const words[] = {"bin", "bitmaps", "etc", "reports", "tcl", "templates"};
    // The files differ in type and content by their directory, so a word that led to the wrong
    // directory could not find a file by accident. They are put into the second root, so a lookup
    // has to go on past the first.
    for (const char* word : words)
        installation.tree.write(installation.root("second", std::string(word) + "/in." + word),
                                word);
    installation.useRoots({installation.first(), installation.second()});
    ClientContext context;
    for (const char* word : words) {
        for (const char* other : words) {
            SCOPED_TRACE(std::string(word) + " in " + other);
            // Every word is tried with every file: in.bin must be found in bin and in none of the
            // other five.
            EXPECT_EQ(context.customFileExistsAt(1, "in", word, other), word == other ? 1 : 0);
        }
    }
    String text;
    EXPECT_EQ(context.getCustomFileContentsAt(0, "in", "tcl", "tcl", text), 0);
    EXPECT_STREQ(text.chars(), "tcl");
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(CustomFiles, ACopyFromTheInstallationHasTheModeOfANewFile) {
    ClientContext context;
    ASSERT_EQ(context.downLoadCustomFileAt(1, "x", "y", "etc", target()), 0);
    struct stat status {};
    ASSERT_EQ(stat(target().fullName(), &status), 0);
    // The mask keeps the permission bits and drops the file type that stat also reports. The mode
    // is compared with the platform's own answer for a new file, not with a fixed number.
    EXPECT_EQ(status.st_mode & 07777, platform::newFileMode());
    EXPECT_EQ(readWholeFile(target().fullName()), "first root");
}

TEST_F(CustomFiles, TheContentsComeFromTheFirstRootOrTheLevel) {
    start();
    const auto temporaryBefore = installation.temporaryFiles();
    ClientContext context;
    String text;
    EXPECT_EQ(context.getCustomFileContents("x", "y", "etc", text), 0);
    EXPECT_STREQ(text.chars(), "first root");

    // The same context is used after the roots have changed places, so they must be looked up at
    // the time of the call and not kept from the first one.
    installation.useRoots({installation.second(), installation.first()});
    EXPECT_EQ(context.getCustomFileContentsAt(1, "x", "y", "etc", text), 0);
    EXPECT_STREQ(text.chars(), "second root");

    ASSERT_EQ(context.setLevelPath(String(billingPath)), 0);
    const char* const billing = "K5_layer=system;\nK5_pinned=system;\nK5_billing=on;\n";
    EXPECT_EQ(context.getCustomFileContents("k5env", "k5env", "etc", text), 0);
    EXPECT_STREQ(text.chars(), billing);
    // The text already holds the expected contents from the call before. Without clearing it, a
    // call that returned 0 but wrote nothing would pass.
    text = "";
    EXPECT_EQ(context.getCustomFileContentsAt(5, "k5env", "k5env", "etc", text), 0);
    EXPECT_STREQ(text.chars(), billing);
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    EXPECT_EQ(installation.temporaryFiles(), temporaryBefore);
}

TEST_F(CustomFiles, AFailureLeavesNoTemporaryFileAndTheTargetAsItWas) {
    // An installation "file" that cannot be read.
    installation.tree.makeDirectory("first/etc/folder.y");
    start();
    const auto temporaryBefore = installation.temporaryFiles();
    ClientContext context;
    // The file named broken belongs to this phase, and the server refuses its download, so the
    // first failure comes from the peer and the second from the installation.
    ASSERT_EQ(context.setLevelPath(String("/Corp/Proj/Main:1/Analysis.Analysis")), 0);
    String text = "kept";
    EXPECT_EQ(context.getCustomFileContents("broken", "k5env", "etc", text), -1);
    EXPECT_EQ(messages(), seen({{ERROR, 115022, {"broken", "k5env"}}}));
    EXPECT_EQ(context.getCustomFileContentsAt(0, "folder", "y", "etc", text), -1);
    // The list must not be empty before its last element is taken. Just that last message is
    // compared, because the failed read may post messages of its own before it.
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), seen({{ERROR, 115022, {"folder", "y"}}})[0]);
    EXPECT_STREQ(text.chars(), "kept");
    EXPECT_EQ(installation.temporaryFiles(), temporaryBefore);

    const int mark = handler.count();
    // The target exists beforehand, so a copy that emptied or replaced it before reading the
    // source would be noticed.
    const std::string old = installation.tree.write("old", "old contents");
    EXPECT_EQ(context.downLoadCustomFileAt(1, "folder", "y", "etc", target("old")), -1);
    EXPECT_EQ(messages(mark).back(), seen({{ERROR, 115022, {"folder", "y"}}})[0]);
    EXPECT_EQ(readWholeFile(old), "old contents");
    // The names in the tree are counted as well, since an unfinished copy next to the target would
    // not show among the temporary files.
    EXPECT_EQ(installation.tree.names().size(), 4u) << "first, second, temp, old";
}

} // namespace
