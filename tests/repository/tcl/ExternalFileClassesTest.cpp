// The Tcl classes of external files and links at the peer's fixture
// repository: the words an external file version's methods take before its
// client-side bodies run, what those bodies answer through the script, and
// an external link's reads and changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "context/ClientContext.h"
#include "tests/context/FreshProcess.h"
#include "tests/repository/tcl/GroupScripts.h"
#include "tests/support/TestTree.h"

namespace {

using namespace groupScripts;

// These names build on one another: externalFiles + "Model" comes to
// Corp/Proj/Main/2/Analysis/Billing/externalFiles/Model. The property set in begin() and the
// wrappers use the same base, so they must stay in step.
const std::string workingConfig = "Corp/Proj/Main/2";
const std::string workingSystemVersion = workingConfig + "/Analysis/Billing";
const std::string externalFiles = workingSystemVersion + "/externalFiles/";
const std::string externalLinks = systemVersion + "/externalLinks";
const std::string manual = externalLinks + "/manual";
const std::string readme = "images/ExternalLink";

class ExternalFileClasses : public GroupScripts {
protected:
    // The peer with Billing's working version in D; $model (working) and
    // $guide (frozen) name external file versions,
    // $cv2 the working configuration version, $node a node of Orders.
    void begin() {
        // The fragment comes out as "repository": {"properties":
        // [["Corp/Proj/Main/2/Analysis/Billing", "fileSystemPath", D]]}. No quotes stand around D
        // here, so jsonText has to supply them. The call needs its qualifier because this begin()
        // hides the inherited one.
        GroupScripts::begin(R"("repository": {"properties": [[")" + workingSystemVersion +
                            R"(", "fileSystemPath", )" + jsonText(D) + "]]}");
        setWrappers({
            {"model", "ExternalFileVersion", externalFiles + "Model"},
            {"guide", "ExternalFileVersion", externalFiles + "Guide"},
            {"cv2", "ConfigVersion", workingConfig},
            {"node", "Node", orders + "/nodes/N1"},
            {"link", "ExternalLink", manual},
            {"links", "ExternalLinkList", externalLinks},
        });
    }

    // The file transfers since the mark.
    size_t transfers(size_t since) const {
        size_t n = 0;
        const auto calls = repositoryCalls();
        // The argument is a position taken with mark(), so calls before it are left out, and a
        // mark at the end of the list gives 0.
        for (size_t k = since; k < calls.size(); ++k)
            n += calls[k].number("kind") == 2 ? 1 : 0;
        return n;
    }

    // tree must stay declared before D: members are initialised in declaration order, and D is
    // built from tree.
    TestTree tree;
    const std::string D = tree / "billing";
};

// The rows expect no operation and no argument bytes, so each refusal has to come before anything
// is sent. A word that is no object gives 210036, an object of the wrong class 210037, and a wrong
// number of words 210023, followed by 113006 where a listing of the forms exists.
TEST_F(ExternalFileClasses, TheWordsAreCheckedBeforeAnyClientWork) {
    begin();
    // A row holds a label, the script, the operations it should send, their argument bytes, the
    // answer, the error numbers in order and a piece of the message text.
    const Row rows[] = {
        {"path of no object", "$model path nosuch", {}, {}, "", {210036}, "nosuch"},
        {"path of a node", "$model path $node", {}, {}, "", {210037},
         "\"Node\" is not of class \"ConfigVersion\""},
        {"synchronising with a node", "$model synchWithFileSystem $node", {}, {}, "", {210037},
         "\"Node\" is not of class \"ConfigVersion\""},
        {"copying a node", "$model copy $node", {}, {}, "", {210037},
         "\"Node\" is not of class \"FileVersion\""},
        {"freeze with two words", "$model freeze a b", {}, {}, "", {210023, 113006},
         "\n  freeze(String comments)\n"},
        {"copy with no word", "$model copy", {}, {}, "", {210023, 113006},
         "\n  copy(FileVersion other)\n"},
        {"unfreeze with a word", "$model unfreeze x", {}, {}, "", {210023, 113006},
         "\n  unfreeze()\n"},
        // The interface has no operation of these names: no listing.
        {"path with two words", "$model path a b", {}, {}, "", {210023}, "path"},
        {"synchronising with two words", "$model synchWithFileSystem a b", {}, {}, "", {210023},
         "synchWithFileSystem"},
        {"uploading with a word", "$model upLoadWorkingContents x", {}, {}, "", {210023},
         "upLoadWorkingContents"},
        {"downloading with no word", "$guide downLoadFrozenContents", {}, {}, "", {210023},
         "downLoadFrozenContents"},
    };
    for (const Row& row : rows)
        check(row);
}

TEST_F(ExternalFileClasses, AnEmptyConfigurationVersionIsNoneAtAll) {
    begin();
    const std::string expected = D + "/Use_Case_Model.txt";
    size_t from = mark();
    EXPECT_EQ(ok("$model path"), expected);
    const std::vector<std::string> without = sent(from);
    // The calls made without a word are the yardstick for the call with {}. This check keeps two
    // empty lists from passing as equal.
    EXPECT_FALSE(without.empty());
    from = mark();
    EXPECT_EQ(ok("$model path {}"), expected);
    EXPECT_EQ(sent(from), without);
    // Its working context is Main 2 as well.
    EXPECT_EQ(ok("$model path $cv2"), expected);

    // A missing file is fetched, into the directory made for it.
    from = mark();
    EXPECT_EQ(ok("$model synchWithFileSystem {}"), "0");
    EXPECT_EQ(transfers(from), 1u);
    EXPECT_EQ(readWholeFile(expected), "Model as the repository keeps it\n");
}

// The steps depend on their order: the upload needs Model's file to be absent, and the later copy
// creates that file. The freeze comes last, when the file is there.
TEST_F(ExternalFileClasses, TheClientBodiesAnswerThroughTheScript) {
    begin();
    const std::string target = tree / "copy.txt";
    // Unlike a node, the nil object gets past the class check of copy and is refused with 120039,
    // which names the parameter other. Freezing the guide leaves two messages, 112145 before
    // 112175.
    const Row rows[] = {
        {"freezing a frozen version", "$guide freeze done", {}, {}, "", {112145, 112175}},
        {"downloading a working version", "$model downLoadFrozenContents " + target, {}, {}, "",
         {112176}},
        {"copying the nil object", "$model copy [ORB::nil]", {}, {}, "", {120039}, "other"},
    };
    for (const Row& row : rows)
        check(row);

    // Without its file a working version uploads nothing.
    size_t from = mark();
    EXPECT_EQ(ok("$model upLoadWorkingContents"), "0");
    EXPECT_EQ(transfers(from), 0u);
    for (const std::string& call : sent(from))
        EXPECT_NE(call, "RepositoryObject 1");

    from = mark();
    EXPECT_EQ(ok("$guide downLoadFrozenContents " + target), "0");
    EXPECT_EQ(transfers(from), 1u);
    EXPECT_EQ(readWholeFile(target), "Guide as the repository keeps it\n");

    // A frozen version's contents come into the working one's file.
    from = mark();
    EXPECT_EQ(ok("$model copy $guide"), "0");
    const std::vector<std::string> copied = sent(from);
    EXPECT_NE(std::find(copied.begin(), copied.end(), "ExternalFileVersion 4"), copied.end());
    EXPECT_EQ(readWholeFile(D + "/Use_Case_Model.txt"), "Guide as the repository keeps it\n");

    from = mark();
    EXPECT_EQ(ok("$model freeze done"), "0");
    const std::vector<std::string> frozen = sent(from);
    EXPECT_NE(std::find(frozen.begin(), frozen.end(), "ExternalFileVersion 1"), frozen.end());
}

TEST_F(ExternalFileClasses, WithoutAWordAFrozenVersionLiesWhereTheClientContextIs) {
    // The body replaces the global environment and moves the global client context, which would
    // carry over into later tests, so it runs in a process of its own. Mismatches are gathered in
    // faults and handed back as the lambda's result.
    expectInFreshProcess([this] {
        std::string faults;
        begin();
        // The level path has to be in the configuration before the environment is installed from
        // it. /Corp/Proj has two parts, hence the level 2 expected next.
        configuration.set("K5_levelpath", "/Corp/Proj", K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        noteUnless(faults, "level", ClientContext::global()->currentLevel(), 2);
        // Two levels name no configuration version, so a path without a word has no context to
        // take and fails.
        noteUnless(faults, "a path of two levels", eval("$guide path"), TCL_ERROR);
        std::string numbers;
        for (const auto& triple : errorTriples())
            numbers += (triple.size() == 3 ? triple[1] : "?") + " ";
        noteUnless(faults, "its messages", numbers, std::string("112201 112200 "));
        // The context path joins configuration and version with a colon, Main:2, where the object
        // names above have Main/2. The same script then succeeds, because Billing in this context
        // has D as its fileSystemPath.
        noteUnless(faults, "move", ClientContext::global()->setLevelPath(String("/Corp/Proj/Main:2")), 0);
        noteUnless(faults, "the path there", eval("$guide path"), TCL_OK);
        noteUnless(faults, "its text", result(), D + "/Guide.txt");
        return faults;
    });
}

TEST_F(ExternalFileClasses, AnExternalLinkAnswersFromItsImageAndSendsItsChanges) {
    begin();
    const std::string nil = ok("ORB::nil");
    const Cached reads[] = {
        {"ExternalLink", manual, "name", "manual"},
        {"ExternalLink", manual, "type", "doc"},
        {"ExternalLink", manual, "path", "dir/base.ext"},
        {"ExternalLink", manual, "system", nameOf(billing)},
        {"ExternalLink", manual, "systemVersion", nameOf(systemVersion)},
        {"ExternalLink", manual, "project", nameOf(project)},
        {"ExternalLink", readme, "path", "/docs/readme.txt"},
        {"ExternalLink", readme, "project", nil},
        {"ExternalLinkList", externalLinks, "externalLinks", nameOf(manual) + " " + nameOf(readme)},
        {"ExternalLinkList", externalLinks, "system", nameOf(billing)},
        {"ExternalLinkList", externalLinks, "systemVersion", nameOf(systemVersion)},
        {"ExternalLinkList", externalLinks, "project", nameOf(project)},
    };
    for (const Cached& read : reads)
        checkCached(read);
    // A new path travels as three strings: newdir/x.txt becomes newdir, x and txt, without the
    // slash and the dot. The find rows follow the rename but still ask for manual, the name in the
    // fixture. blanks(7) is the width of "  find(", which puts the second parameter under the
    // first.
    const Row rows[] = {
        {"a new name", "$link name new", {"ExternalLink 2"}, xdrString("new"), "0"},
        {"name with two words", "$link name a b", {}, {}, "", {210023, 113006},
         "\n  name(String newName)\n"},
        {"a new path", "$link path newdir/x.txt", {"ExternalLink 1"},
         xdrString("newdir") + xdrString("x") + xdrString("txt"), "0"},
        {"path with two words", "$link path a b", {}, {}, "", {210023, 113006},
         "\n  path(PathName newPath)\n"},
        {"found by name and type", "$links find manual doc", {"ExternalLinkList 1"},
         xdrString("manual") + xdrString("doc"), nameOf(manual)},
        {"another type", "$links find manual txt", {"ExternalLinkList 1"},
         xdrString("manual") + xdrString("txt"), nil},
        {"find with one word", "$links find manual", {}, {}, "", {210023, 113006},
         "\n  find(String name,\n" + blanks(7) + "String type)\n"},
    };
    for (const Row& row : rows)
        check(row);
}

} // namespace
