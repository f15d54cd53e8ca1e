// The Tcl classes of customization files and levels at the peer's fixture
// repository: the option overloads of a level version and of its link list
// with their usage listings, the forms chosen by word count, the lists of
// plain names, a trailing configuration version that is not nil-able, and
// the remote-file transfer of a custom file version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/ScriptCases.h"
#include "tests/support/TestTree.h"

namespace {

const std::string main1 = "Corp/Proj/Main/1";
const std::string customFile = main1 + "/customFiles/k5env";
const std::string customFileVersion = customFile + "/1";
const std::string links = main1 + "/customFileLinks";
const std::string link = links + "/k5env";

class CustomizationClasses : public ScriptCases {
protected:
    // Needs start to have run, as in each test here. The variables clv and cv wrap the same
    // fixture path under two classes, so a call on $clv with $cv as its argument sends the id of
    // main1.
    void letAll() {
        let("clv", "CustomLevelVersion", main1);
        let("cf", "CustomFile", customFile);
        let("cfv", "CustomFileVersion", customFileVersion);
        let("links", "LevelCustomFileLinkList", links);
        let("cv", "ConfigVersion", main1);
    }
};

// The XDR arguments of a lookup by name and type, where both words are k5env, as the hex digits
// the peer reports.
const std::string k5envTwice = hexBytes(xdrString("k5env") + xdrString("k5env"));

TEST_F(CustomizationClasses, OverloadsFormsAndNameLists) {
    const std::string once = R"("once": true)";
    // Answers marked once are used up in order: the first call of CustomLevelVersion 8 gets a
    // count of 0, the second gets two names. The answer for method 11 has no such mark, because
    // two rows below need it.
    start(scriptedAnswers({
        scriptedAnswer("CustomLevelVersion", 8, R"(["int", 0])", once),
        scriptedAnswer("CustomLevelVersion", 8, R"(["int", 2], ["string", "a b"], ["string", "c"])",
                       once),
        scriptedAnswer("CustomLevelVersion", 11, R"(["int", 1], ["string", "k5env"])"),
    }));
    letAll();
    // The brackets mark the option that may be left out, so two plain words mean a name and a
    // type. The 46 spaces put the second parameter right after the column of the opening
    // parenthesis: 2 of indent, 25 of method name, a space, 16 of bracketed option, a space and
    // the parenthesis.
    const std::string linkListing =
        "\n  findCustomFileVersionLink -byCustomFileVersion (CustomFileVersion version)\n"
        "  findCustomFileVersionLink -byCustomFile (CustomFile file)\n"
        "  findCustomFileVersionLink [-byNameAndType] (String name,\n" +
        std::string(46, ' ') + "FileType type)\n";
    // The two findCustomFileNames rows must keep their order, since they take the once answers in
    // turn: no names give the empty string, and the names "a b" and "c" give the Tcl list {a b} c,
    // braced because of the blank. In the search rows, a configuration version that is left out
    // travels as nilId after the other arguments, while $cv travels as the id of main1. The empty
    // word is refused with 210036 instead of being taken for that nil.
    run({
        {"$clv derive -x $cfv", "", {113005}, {}, {}, {"-x", "-customFileVersion"}},
        {"$clv findCustomFileVersionLink k5env k5env", nameOf(link), {}, {"CustomLevelVersion 7"},
         {k5envTwice}},
        {"$clv findCustomFileVersionLink -byNameAndType k5env other", ok("ORB::nil"), {},
         {"CustomLevelVersion 7"}},
        {"$clv findCustomFileVersionLink -byCustomFile $cf", nameOf(link), {},
         {"CustomLevelVersion 6"}, {idHex(customFile)}},
        {"$clv findCustomFileVersionLink -byCustomFileVersion $cfv", nameOf(link), {},
         {"CustomLevelVersion 5"}, {idHex(customFileVersion)}},
        {"$clv findCustomFileVersionLink a", "", {210023, 113006}, {}, {}, {}, linkListing},
        // One word is a custom file, two are a name and a type.
        {"$clv findCustomFileVersion $cfv", "", {210037}, {}, {}, {"CustomFileVersion", "CustomFile"}},
        {"$clv findCustomFileVersion k5env k5env", nameOf(customFileVersion), {},
         {"CustomLevelVersion 4"}, {k5envTwice}},
        {"$clv findCustomFileVersion a b c", "", {210023, 113006}},
        {"$clv findCustomFileNames t", "", {}, {"CustomLevelVersion 8"}, {hexBytes(xdrString("t"))}},
        {"$clv findCustomFileNames t", "{a b} c", {}, {"CustomLevelVersion 8"}},
        // The configuration version may be left out, but an empty word names
        // no object.
        {"$clv searchCustomFileNames t {}", "", {210036}},
        {"$clv searchCustomFileNames t", "k5env", {}, {"CustomLevelVersion 11"},
         {hexBytes(xdrString("t") + nilId)}},
        {"$clv searchCustomFileNames t $cv", "k5env", {}, {"CustomLevelVersion 11"},
         {hexBytes(xdrString("t")) + idHex(main1)}},
        {"$clv searchCustomFileVersion k5env k5env", nameOf(customFileVersion), {},
         {"CustomLevelVersion 9"}, {k5envTwice + hexBytes(nilId)}},
        {"$clv searchCustomFileVersion k5env k5env {}", "", {210036}},
        {"$links find k5env k5env", nameOf(link), {}, {"LevelCustomFileLinkList 4"}, {k5envTwice}},
        {"$links find -byCustomFile $cf", nameOf(link), {}, {"LevelCustomFileLinkList 3"}},
        {"$links find k5env", "", {210023, 113006}},
        {"$links customFileVersionLinks", nameOf(link)},
        {"$links customLevelVersion", nameOf(main1)},
        {"$cf name", "k5env"},
        {"$cfv customFile", nameOf(customFile)},
    });
}

TEST_F(CustomizationClasses, DeriveTakesItsOneOptionByDefault) {
    start();
    letAll();
    // One entry per spelling of the call, filled in loop order, so index 0 is the plain form and
    // index 1 the one with the option written out.
    std::vector<std::vector<std::string>> requests, arguments;
    for (const char* words : {"$cfv", "-customFileVersion $cfv"}) {
        SCOPED_TRACE(words);
        // The mark is taken afresh in each round, so sent and argsSent cover that one derive and
        // not the round before.
        const size_t m = mark();
        // What the server answers does not matter here.
        eval(std::string("$clv derive ") + words);
        requests.push_back(sent(m));
        arguments.push_back(argsSent(m));
    }
    // Two empty lists would compare equal as well, so the plain form must first be shown to have
    // sent exactly one request. ASSERT ends the test here if it did not.
    ASSERT_EQ(requests[0].size(), 1u);
    EXPECT_EQ(requests[1], requests[0]);
    // The argument is checked against the id itself, not only between the two forms: both could
    // agree and still carry the wrong object.
    EXPECT_EQ(arguments[0], std::vector<std::string>{idHex(customFileVersion)});
    EXPECT_EQ(arguments[1], arguments[0]);
}

TEST_F(CustomizationClasses, AnEmptyCachedListIsTheEmptyString) {
    start();
    let("versions", "CustomFileVersionList", "images/CustomFileVersionList");
    EXPECT_EQ(ok("$versions customFileVersions"), "");
}

TEST_F(CustomizationClasses, ACustomFileVersionIsARemoteFile) {
    start(R"("file": {})");
    letAll();
    TestTree tree;
    const std::string content = "K5_layer=test;\n";
    // The file has to exist before the script runs, because upLoad is given its path as a word.
    const std::string source = tree.write("source", content);
    EXPECT_EQ(ok("$cfv upLoad " + source + " binary"), "0");
    // The 0 returned by upLoad does not show which bytes arrived, so the test waits for the peer's
    // own report of the data.
    const auto data = peer->awaitEvent("file_data");
    // Comparing in hex covers every byte, including the newline at the end: the 15 bytes of
    // content must arrive unchanged in a binary transfer.
    EXPECT_EQ(data.text("data_hex"), hexOf(content));
}

} // namespace
