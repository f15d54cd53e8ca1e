// The Tcl classes of files at the peer's fixture repository: the option
// overload of find, the forms of fileVersions, the status getter and setter
// of a file property reference, enum results from the server, and the
// answers built on the client from a file's image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/GroupScripts.h"

namespace {

using namespace groupScripts;

const std::string files = systemVersion + "/files/";
const std::string fileReference = systemVersion + "/propertyReferences/Orders";
// A plain file version (of no diagram or external class).
const std::string plainVersion = "Corp/Proj/Main/2/Analysis/Billing/externalFiles/Plain";

using FileClasses = GroupScripts;

TEST_F(FileClasses, CallsSendTheirOperationOrAreRefusedBeforeIt) {
    // FileVersion 5 has two answers: the entry marked once gives 4 to the first call, and the
    // entry after it gives 9 from then on. The two scope rows rely on this, so another
    // initialScope call before them would use up the 4.
    start(R"("answers": [{"interface": "FileList", "op": 1, "results": [["ref", null]]},)"
          R"({"interface": "File", "op": 1, "results": [["refs", []]]},)"
          R"({"interface": "File", "op": 3, "results": [["refs", []]]},)"
          R"({"interface": "FilePropertyReference", "op": 2, "results": [["int", 6]]},)"
          R"({"interface": "FileVersion", "op": 5, "once": true, "results": [["int", 4]]},)"
          R"({"interface": "FileVersion", "op": 5, "results": [["int", 9]]}])");
    setWrappers({
        {"list", "FileList", "images/FileList"},
        {"file", "File", ordersFile},
        {"config", "Config", config},
        {"cv", "ConfigVersion", configVersion},
        {"ref", "FilePropertyReference", fileReference},
        {"fv", "FileVersion", plainVersion},
    });
    const std::string nil = ok("ORB::nil");
    // The option word itself is not sent: find n t and find -byNameAndType n t must both produce
    // these same bytes.
    const Bytes nt = xdrString("n") + xdrString("t");
    // A first word with a minus sign is read as an option, so the name -x is refused with 113005.
    // fileVersions chooses by word count: File 1 without a word, File 3 with a configuration. The
    // status selected goes out as 0, and the server's 6 becomes the answer. blanks(9) is the width
    // of "  status(", which lines up the second parameter.
    const Row rows[] = {
        {"find by name and type without an option", "$list find n t", {"FileList 1"}, nt, nil},
        {"find by name and type with the option", "$list find -byNameAndType n t", {"FileList 1"}, nt,
         nil},
        {"find by item with a file", "$list find -byItemAndType $file t", {}, {}, "", {210037}, "Item"},
        {"a name that begins with a minus sign", "$list find -x t", {}, {}, "", {113005},
         "-byNameAndType, -byItemAndType"},
        {"all versions of a file", "$file fileVersions", {"File 1"}, {}, ""},
        {"the versions in a configuration", "$file fileVersions $config", {"File 3"}, argId(config), ""},
        {"an empty separator", "$file qualifiedName \"\"", {}, {}, "", {210038}},
        {"isDiagram takes no word", "$file isDiagram x", {}, {}, "", {210023, 113006}, "\n  isDiagram()\n"},
        {"a status setter of one word", "$ref status fixed", {}, {}, "", {210023, 113006},
         "\n  status(FilePropertyReference::FilePropRefStatus newStatus,\n" + blanks(9) +
             "ConfigVersion ctx)\n"},
        {"the status setter", "$ref status selected $cv", {"FilePropertyReference 2"},
         words({0}) + argId(configVersion), "6"},
        {"a scope from the server", "$fv initialScope", {"FileVersion 5"}, {}, "scopeFile"},
        {"a scope that has no name", "$fv initialScope", {"FileVersion 5"}, {}, "", {113003},
         "Item::Scope"},
    };
    for (const Row& row : rows)
        check(row);
    // The repeated call gets 9 again. The row before looked for the type's name in the message;
    // this one looks for the value.
    fails("$fv initialScope");
    EXPECT_NE(messageTexts().find("9"), std::string::npos) << messageTexts();
}

TEST_F(FileClasses, AnswersFromTheImageSendNothingButTheImage) {
    start();
    const std::string customer = "Sales/Orders/Customer";
    // The two flags go with fileClass: graph and matrix are diagrams, externalText and
    // externalBinary are external, and none is neither. No file here has both flags set.
    const Cached reads[] = {
        // name, class: isDiagram, isExternal
        {"File", files + "Orders", "fileClass", "graph"},
        {"File", files + "Orders", "isDiagram", "1"},
        {"File", files + "Orders", "isExternal", "0"},
        {"File", files + "Stock", "fileClass", "matrix"},
        {"File", files + "Stock", "isDiagram", "1"},
        {"File", files + "Stock", "isExternal", "0"},
        {"File", files + "Plain", "fileClass", "none"},
        {"File", files + "Plain", "isDiagram", "0"},
        {"File", files + "Plain", "isExternal", "0"},
        {"File", files + "Notes", "fileClass", "externalText"},
        {"File", files + "Notes", "isDiagram", "0"},
        {"File", files + "Notes", "isExternal", "1"},
        {"File", files + "Logo", "fileClass", "externalBinary"},
        {"File", files + "Logo", "isDiagram", "0"},
        {"File", files + "Logo", "isExternal", "1"},
        // Stock names no item.
        {"File", files + "Stock", "qualifiedName", ""},
        {"File", files + "Stock", "qualifiedName .", ""},
        {"FileList", "images/FileList", "files", ""},
        {"FilePropertyReference", fileReference, "status", "fixed"},
        {"FilePropertyReference", fileReference, "referredFile", nameOf(ordersFile)},
    };
    for (const Cached& read : reads)
        checkCached(read);
    // Orders's item and its qualifiers are loaded too.
    const std::string file = ok("File new " + idText(ordersFile));
    // The mark comes after File new, so whatever loading the object sends is not counted, and both
    // answers have to come from data already loaded.
    const size_t from = mark();
    EXPECT_EQ(ok(file + " qualifiedName"), customer);
    // The word replaces the default slash between the parts, so Sales/Orders/Customer turns into
    // Sales:Orders:Customer.
    EXPECT_EQ(ok(file + " qualifiedName :"), "Sales:Orders:Customer");
    EXPECT_TRUE(sent(from).empty());
}

TEST_F(FileClasses, ADiagramAnswersTheFileVersionMethods) {
    start();
    // The Graph is made from orders, the identifier of a version; its file method then leads to
    // ordersFile. The mark again follows the creation, to leave its calls out.
    const std::string graph = ok("Graph new " + idText(orders));
    const size_t from = mark();
    EXPECT_EQ(ok(graph + " file"), nameOf(ordersFile));
    // The prefix names the class whose project method is meant, although the object was made as a
    // Graph.
    EXPECT_EQ(ok(graph + " FileVersion::project"), nameOf(project));
    EXPECT_TRUE(sent(from).empty());
}

} // namespace
