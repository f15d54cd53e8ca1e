// The Tcl classes of a system version's links and file references at the
// peer's fixture repository: the reads answered from the images, the reads
// asked for on every call, the finds chosen by their option words, and a
// file reference made fixed or selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/GroupScripts.h"

namespace {

using namespace groupScripts;

// The paths below name objects of the fixture repository, and the tests turn them into wrappers,
// expected answers and argument bytes. Constants in one source file are initialised from top to
// bottom, so each list's path has to stand above the path of its member.
const std::string fileLinks = systemVersion + "/fileLinks";
const std::string fileLink = fileLinks + "/Orders";
const std::string groupLinks = systemVersion + "/groupLinks";
const std::string groupLink = groupLinks + "/Invoices";
const std::string corporateLinks = systemVersion + "/corporateLinks";
// The last part of the path is the corporate group's name, the word that "find -byName CG1" looks
// up.
const std::string corporateLink = corporateLinks + "/CG1";
const std::string fileReferences = systemVersion + "/fileReferences";
// The reference has a name of its own, Ledger, while the file it refers to is Orders. An answer
// that mixed up the reference and its target would therefore show in the expectations.
const std::string ledger = fileReferences + "/Ledger";
// The item of the file Orders.
const std::string customer = "Corp/Proj/Main/1/Analysis/items/Sales/Orders/Customer";

// Gives each test script variables for the three link lists, the reference list, one reference and
// one item. The links themselves get no variable, because the cached reads make their wrappers
// from the path.
class SystemLinkClasses : public GroupScripts {
protected:
    // The wrappers come last because making one runs a script, which needs the interpreter and the
    // repository's classes in place. Each entry is variable, class and path, so "ledger" is
    // $ledger in the rows. Variables such as $cg, $fv and $payments are not set here but come from
    // the GroupScripts side.
    void SetUp() override {
        GroupScripts::SetUp();
        begin();
        setWrappers({
            {"fileLinks", "SystemFileLinkList", fileLinks},
            {"groupLinks", "SystemGroupLinkList", groupLinks},
            {"corporateLinks", "SystemCorporateLinkList", corporateLinks},
            {"fileReferences", "SystemFileReferenceList", fileReferences},
            {"ledger", "SystemFileReference", ledger},
            {"item", "Item", customer},
        });
    }
};

// Goes through the same reads twice: the first pass checks each read and loads the images, the
// second shows that nothing more is requested.
TEST_F(SystemLinkClasses, TheLinksAndListsAnswerFromTheirImages) {
    // Each entry is the class, the object's path, the method and the expected answer. Methods that
    // return a list are compared with a single nameOf(), since a Tcl list of one plain word is
    // written like the word itself. This holds while the fixture has one member in each of these
    // lists; a second one would change the expected text.
    const Cached reads[] = {
        {"SystemFileLinkList", fileLinks, "fileVersionLinks", nameOf(fileLink)},
        {"SystemFileLinkList", fileLinks, "system", nameOf(billing)},
        {"SystemFileLinkList", fileLinks, "systemVersion", nameOf(systemVersion)},
        {"SystemFileLinkList", fileLinks, "project", nameOf(project)},
        {"SystemFileLink", fileLink, "file", nameOf(ordersFile)},
        {"SystemFileLink", fileLink, "fileVersion", nameOf(orders)},
        {"SystemFileLink", fileLink, "systemVersion", nameOf(systemVersion)},
        {"SystemFileLink", fileLink, "system", nameOf(billing)},
        {"SystemFileLink", fileLink, "project", nameOf(project)},
        {"SystemGroupLinkList", groupLinks, "groupVersionLinks", nameOf(groupLink)},
        {"SystemGroupLinkList", groupLinks, "systemVersion", nameOf(systemVersion)},
        {"SystemGroupLinkList", groupLinks, "system", nameOf(billing)},
        {"SystemGroupLinkList", groupLinks, "project", nameOf(project)},
        {"SystemGroupLink", groupLink, "group", nameOf(group)},
        {"SystemGroupLink", groupLink, "groupVersion", nameOf(version)},
        {"SystemGroupLink", groupLink, "systemVersion", nameOf(systemVersion)},
        {"SystemGroupLink", groupLink, "system", nameOf(billing)},
        {"SystemGroupLink", groupLink, "project", nameOf(project)},
        {"SystemCorporateLinkList", corporateLinks, "corporateGroupVersionLinks",
         nameOf(corporateLink)},
        {"SystemCorporateLinkList", corporateLinks, "systemVersion", nameOf(systemVersion)},
        {"SystemCorporateLinkList", corporateLinks, "system", nameOf(billing)},
        {"SystemCorporateLinkList", corporateLinks, "project", nameOf(project)},
        {"SystemCorporateLink", corporateLink, "corporateGroup", nameOf(corporateGroup)},
        {"SystemCorporateLink", corporateLink, "corporateGroupVersion",
         nameOf(corporateGroup + "/1")},
        {"SystemCorporateLink", corporateLink, "systemVersion", nameOf(systemVersion)},
        {"SystemCorporateLink", corporateLink, "system", nameOf(billing)},
        {"SystemCorporateLink", corporateLink, "project", nameOf(project)},
        {"SystemFileReferenceList", fileReferences, "fileReferences", nameOf(ledger)},
        {"SystemFileReferenceList", fileReferences, "systemVersion", nameOf(systemVersion)},
        {"SystemFileReferenceList", fileReferences, "system", nameOf(billing)},
        {"SystemFileReferenceList", fileReferences, "project", nameOf(project)},
        // The image holds 2.
        {"SystemFileReference", ledger, "status", "fixed"},
        {"SystemFileReference", ledger, "name", "Ledger"},
        {"SystemFileReference", ledger, "type", "cad"},
        {"SystemFileReference", ledger, "referredFile", nameOf(ordersFile)},
        {"SystemFileReference", ledger, "referredSystem", nameOf(billing)},
        {"SystemFileReference", ledger, "referredConfigVersion", nameOf(configVersion)},
        {"SystemFileReference", ledger, "systemVersion", nameOf(systemVersion)},
        {"SystemFileReference", ledger, "system", nameOf(billing)},
        {"SystemFileReference", ledger, "project", nameOf(project)},
    };
    for (const Cached& read : reads)
        checkCached(read);
    // Every image is loaded now: not even an image request.
    const size_t loaded = mark();
    // Each read makes its wrapper anew from the identity, so an answer without a request shows
    // that the image outlives a single script command and is found again by identity.
    for (const Cached& read : reads)
        EXPECT_EQ(ok("[" + read.tclClass + " new " + idText(read.path) + "] " + read.method), read.answer);
    // The second argument matters: without it sent() drops operation 0, the image request, and the
    // check would pass even if every image were fetched again.
    EXPECT_EQ(sent(loaded, true), std::vector<std::string>{});
}

// Unlike the reads above, these go to the server as an operation of their own, even though the
// objects have images.
TEST_F(SystemLinkClasses, TheLinkedVersionsAreAskedForOnEveryCall) {
    // A row gives its description, the script, the calls expected at the peer, their argument
    // bytes and the result. The argument column is empty here because these operations take none.
    const Row rows[] = {
        {"the file versions of the file links", "$fileLinks fileVersions",
         {"SystemFileLinkList 1"}, {}, nameOf(orders)},
        {"the group versions of the group links", "$groupLinks groupVersions",
         {"SystemGroupLinkList 1"}, {}, nameOf(version)},
        {"the corporate group versions", "$corporateLinks corporateGroupVersions",
         {"SystemCorporateLinkList 1"}, {}, nameOf(corporateGroup + "/1")},
        {"the file version a reference refers to", "$ledger referredFileVersion",
         {"SystemFileReference 1"}, {}, nameOf(orders)},
        {"the file versions of the references", "$fileReferences fileVersions",
         {"SystemFileReferenceList 1"}, {}, nameOf(orders)},
    };
    // The second pass is the point of the test: if an answer were kept after the first, the rows
    // would still get the right result but the expected call would be absent.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        for (const Row& row : rows)
            check(row);
    }
}

// Without an option word the list's default form is taken, and its words must fit that form: $cg
// alone is read as a corporate group version and refused, while the same $cg after
// -byCorporateGroup is sent as operation 3.
TEST_F(SystemLinkClasses, FindsChooseTheirOperationByTheOptionWord) {
    // A find without a match is no error: the call is sent and the script gets this nil word. Rows
    // that are refused instead expect no call, an empty result and error numbers.
    const std::string nil = ok("ORB::nil");
    // Arguments are compared as XDR bytes in hexadecimal, a string being its length in four bytes,
    // then its text padded with zeros to a multiple of four. "Orders" gives
    // 000000064f72646572730000 and "cad" gives 0000000363616400, joined without a separator. In
    // the usage text blanks(7) is the width of "  find(", two blanks, four letters and the
    // parenthesis, which puts the second parameter under the first.
    const Row rows[] = {
        {"a corporate group where the default wants its version", "$corporateLinks find $cg", {},
         {}, "", {210037}, "\"CorporateGroup\" is not of class \"CorporateGroupVersion\""},
        {"by corporate group version, the default", "$corporateLinks find $cgv",
         {"SystemCorporateLinkList 2"}, argId(corporateGroup + "/1"), nameOf(corporateLink)},
        {"by corporate group", "$corporateLinks find -byCorporateGroup $cg",
         {"SystemCorporateLinkList 3"}, argId(corporateGroup), nameOf(corporateLink)},
        {"by the corporate group's name", "$corporateLinks find -byName CG1",
         {"SystemCorporateLinkList 4"}, xdrString("CG1"), nameOf(corporateLink)},
        {"an option of another list", "$corporateLinks find -byGroup $cg", {}, {}, "", {113005},
         "-byVersion, -byCorporateGroup, -byName"},
        {"by name and file type, the default", "$fileLinks find Orders cad",
         {"SystemFileLinkList 4"}, xdrString("Orders") + xdrString("cad"), nameOf(fileLink)},
        {"no file of that type", "$fileLinks find Orders ccd", {"SystemFileLinkList 4"},
         xdrString("Orders") + xdrString("ccd"), nil},
        {"by file version", "$fileLinks find -byFileVersion $fv", {"SystemFileLinkList 2"},
         argId(orders), nameOf(fileLink)},
        {"by file", "$fileLinks find -byFile $file", {"SystemFileLinkList 3"}, argId(ordersFile),
         nameOf(fileLink)},
        {"by item and file type", "$fileLinks find -byItemAndType $item cad",
         {"SystemFileLinkList 5"}, argId(customer) + xdrString("cad"), nameOf(fileLink)},
        {"the default takes two words", "$fileLinks find Orders", {}, {}, "", {210023, 113006},
         "find [-byNameAndType] (String name,\n"},
        {"by group name, the default", "$groupLinks find Invoices", {"SystemGroupLinkList 4"},
         xdrString("Invoices"), nameOf(groupLink)},
        {"by group version", "$groupLinks find -byGroupVersion $gv", {"SystemGroupLinkList 2"},
         argId(version), nameOf(groupLink)},
        {"by group", "$groupLinks find -byGroup $group", {"SystemGroupLinkList 3"}, argId(group),
         nameOf(groupLink)},
        {"another group", "$groupLinks find -byGroup $payments", {"SystemGroupLinkList 3"},
         argId(payments), nil},
        // The references' find has no options.
        {"a leading dash is part of the name", "$fileReferences find -x t",
         {"SystemFileReferenceList 2"}, xdrString("-x") + xdrString("t"), nil},
        {"by name and type", "$fileReferences find Ledger cad", {"SystemFileReferenceList 2"},
         xdrString("Ledger") + xdrString("cad"), nameOf(ledger)},
        {"the references' find takes two words", "$fileReferences find Ledger", {}, {}, "",
         {210023, 113006}, "\n  find(String name,\n" + blanks(7) + "String type)\n"},
    };
    for (const Row& row : rows)
        check(row);
}

// No word and one word are different operations, 2 and 3, and only the second carries an identity.
// A wrong count brings the usage listing (113006) along with 210023, whereas $file has an accepted
// count and fails in conversion with 210037 alone. makeSelected has just the form without words,
// so even a valid file version is refused there by count.
TEST_F(SystemLinkClasses, AReferenceIsMadeFixedByItsWordCount) {
    const Row rows[] = {
        {"fixed where it is", "$ledger makeFixed", {"SystemFileReference 2"}, {}, "0"},
        {"fixed to a version", "$ledger makeFixed $fv", {"SystemFileReference 3"}, argId(orders),
         "0"},
        {"two words", "$ledger makeFixed a b", {}, {}, "", {210023, 113006},
         "\n  makeFixed()\n  makeFixed(FileVersion version)\n"},
        {"a file is no file version", "$ledger makeFixed $file", {}, {}, "", {210037},
         "\"File\" is not of class \"FileVersion\""},
        {"selected", "$ledger makeSelected", {"SystemFileReference 4"}, {}, "0"},
        {"selected takes no word", "$ledger makeSelected $fv", {}, {}, "", {210023, 113006},
         "\n  makeSelected()\n"},
    };
    for (const Row& row : rows)
        check(row);
}

} // namespace
