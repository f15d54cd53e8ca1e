// The Tcl classes of groups, their versions, filters, selectors and links at
// the peer's fixture repository: which operation each script call sends with
// which argument bytes, what it answers, and the calls refused before
// anything is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/repository/tcl/GroupScripts.h"

namespace {

using namespace groupScripts;

using GroupClasses = GroupScripts;

// Rows with an operation pin down its number and argument bytes. Rows without one show that option
// words, word counts, object classes, value names and list syntax are settled first, so a bad call
// costs no request.
TEST_F(GroupClasses, GroupVersionCallsSendTheirOperationOrAreRefusedBeforeIt) {
    begin();
    // The calls for explicit versions pass the system version first, so their expected bytes begin
    // with these.
    const Bytes sv = argId(systemVersion);
    // A find without a match is no error. It answers the text that ORB::nil gives, so the rows
    // compare with that text rather than with an empty one.
    const std::string nil = ok("ORB::nil");
    // Both forms are listed whichever one was tried. The blanks put later parameters under the
    // first: "  findExplicitFileVersion -byFile (" is 35 characters wide, and the form with
    // [-byNameAndType] is 44. Brackets mark the option word that may be left out.
    const std::string listing =
        "\n  findExplicitFileVersion -byFile (SystemVersion systemVersion,\n" + blanks(35) +
        "File file)\n  findExplicitFileVersion [-byNameAndType] (SystemVersion systemVersion,\n" +
        blanks(44) + "String name,\n" + blanks(44) + "FileType type)\n";
    // Flag names are combined into one number: decompFiles is 2 and decompLeafs adds 16, so both
    // give 18. The count of file types follows, then each type, so {cad "c d"} sends 2, 2, "cad",
    // "c d" and an empty list sends 18, 0. Filter types combine likewise: file is 1 and item 2, so
    // "file item" sends 3. After -byItemType the next word is plain data, even -x. Without an
    // option word, removeItemSelector goes by word count: one word must be a selector object, two
    // are file type and item type.
    const Row rows[] = {
        {"by name and type without an option word", "$gv findExplicitFileVersion $sv Orders cad",
         {"GroupVersion 22"}, sv + xdrString("Orders") + xdrString("cad"), nameOf(orders)},
        {"by file", "$gv findExplicitFileVersion -byFile $sv $file", {"GroupVersion 21"},
         sv + argId(ordersFile), nameOf(orders)},
        {"by file with three words", "$gv findExplicitFileVersion -byFile $sv a b", {}, {}, "",
         {210023, 113006}, listing},
        {"a file that is not explicit", "$gv findExplicitFileVersion $sv Stock cdm",
         {"GroupVersion 22"}, sv + xdrString("Stock") + xdrString("cdm"), nil},
        {"a subgroup by name", "$gv findExplicitSubgroupVersion $sv Payments", {"GroupVersion 15"},
         sv + xdrString("Payments"), nil},
        {"a subgroup by group", "$gv findExplicitSubgroupVersion -byGroup $sv $payments",
         {"GroupVersion 14"}, sv + argId(payments), nil},
        {"a file selector without an option word", "$gv removeFileSelector $fileSelector",
         {"GroupVersion 39"}, argId(fileSelector), "0"},
        {"only the first word is an option word", "$gv removeFileSelector -byItemType -x",
         {"GroupVersion 38"}, xdrString("-x"), "0"},
        {"an unknown option word", "$gv removeFileSelector -byName x", {}, {}, "", {113005},
         "-byItemType, -bySelector"},
        {"two flags and no file types", "$gv addFileSelector it \"decompFiles decompLeafs\" \"\"",
         {"GroupVersion 36"}, xdrString("it") + words({18, 0}), nil},
        {"file types in list order", "$gv addFileSelector it decompFiles {cad \"c d\"}",
         {"GroupVersion 36"}, xdrString("it") + words({2, 2}) + xdrString("cad") + xdrString("c d"),
         nil},
        {"file types that are no list", "$gv addFileSelector it decompFiles \"{a\"", {}, {}, "",
         {210048}, "unmatched open brace"},
        {"flags that are no names", "$gv addFileSelector it bogus {}", {}, {}, "", {113002},
         "Item::DecompositionFlags"},
        {"an item selector", "$gv addItemSelector ft it dontCare", {"GroupVersion 40"},
         xdrString("ft") + xdrString("it") + words({1}), nil},
        {"a filter of two types OR-ed", "$gv addFilter \"file item\" n t p v", {"GroupVersion 30"},
         words({3}) + xdrString("n") + xdrString("t") + xdrString("p") + xdrString("v"), nil},
        {"a filter type that is no name", "$gv addFilter bogus n t p v", {}, {}, "", {113002},
         "\"bogus\" is no value of GroupFilter::GroupFilterType; its names are: subgroup, "
         "file, item, undef."},
        {"a filter found by its five values", "$gv findFilter file Ord* cad status draft",
         {"GroupVersion 32"},
         words({1}) + xdrString("Ord*") + xdrString("cad") + xdrString("status") +
             xdrString("draft"),
         nameOf(filters + "files")},
        {"a filter that is not there", "$gv findFilter item Ord* cad status draft",
         {"GroupVersion 32"},
         words({2}) + xdrString("Ord*") + xdrString("cad") + xdrString("status") +
             xdrString("draft"),
         nil},
        {"a file selector found", "$gv findFileSelector class", {"GroupVersion 37"},
         xdrString("class"), nameOf(fileSelector)},
        {"a file selector that is not there", "$gv findFileSelector none", {"GroupVersion 37"},
         xdrString("none"), nil},
        {"an item selector found, file type first", "$gv findItemSelector cad class",
         {"GroupVersion 42"}, xdrString("cad") + xdrString("class"), nameOf(itemSelector)},
        {"an item selector that is not there", "$gv findItemSelector class cad",
         {"GroupVersion 42"}, xdrString("class") + xdrString("cad"), nil},
        {"an item selector object", "$gv removeItemSelector $itemSelector", {"GroupVersion 44"},
         argId(itemSelector), "0"},
        {"an item selector by file type and item type", "$gv removeItemSelector ft it",
         {"GroupVersion 43"}, xdrString("ft") + xdrString("it"), "0"},
        {"an item selector with three words", "$gv removeItemSelector a b c", {}, {}, "",
         {210023, 113006}, "removeItemSelector(FileType fileType,"},
        {"the selector's own class is asked for", "$gv removeItemSelector $fileSelector", {}, {},
         "", {210037}, "\"GroupFileSelector\" is not of class \"GroupItemSelector\""},
        {"the links to explicit files", "$gv fileLinks", {"GroupVersion 3"}, {},
         nameOf(version + "/fileLinks/Orders")},
        {"the filters in their order", "$gv filters", {"GroupVersion 6"}, {},
         nameOf(filters + "subgroups") + " " + nameOf(filters + "files") + " " +
             nameOf(filters + "items") + " " + nameOf(filters + "undef")},
        {"snapshot without its comment", "$gv snapshot $sv $cv", {}, {}, "", {210023, 113006},
         "\n  snapshot(SystemVersion systemVersion,\n" + blanks(11) + "ConfigVersion context,\n" +
             blanks(11) + "String comment)\n"},
    };
    // The rows run in order after a single begin(). The selector given to removeFileSelector is
    // still expected from a later findFileSelector, so no row may count on an earlier removal
    // having taken effect.
    for (const Row& row : rows)
        check(row);
}

// These methods have no option words. The number of words alone chooses the operation:
// groupVersions sends Group 1 with none and Group 3 with a configuration, and two words match
// neither form and bring the listing.
TEST_F(GroupClasses, GroupsAndTheirListFindTheirVersionsByWordCount) {
    begin();
    const std::string nil = ok("ORB::nil");
    // selectedVersion sends the same operation for both configuration versions, and only the
    // server's answer differs: $cv has a selected version, while $bareCv has none and gives nil,
    // not an error.
    const Row rows[] = {
        {"every version", "$group groupVersions", {"Group 1"}, {}, nameOf(version)},
        {"the versions in a configuration", "$group groupVersions $config", {"Group 3"},
         argId(config), nameOf(version)},
        {"two words", "$group groupVersions a b", {}, {}, "", {210023, 113006},
         "\n  groupVersions()\n  groupVersions(Config config)\n"},
        {"the saved group, asked for", "$group savedGroup", {"Group 2"}, {}, nameOf(savedGroup)},
        {"the version selected in Main 1", "$group selectedVersion $cv", {"Group 5"},
         argId(configVersion), nameOf(version)},
        {"no version selected", "$group selectedVersion $bareCv", {"Group 5"},
         argId(bareConfigVersion), nil},
        {"a group found", "$groupList find Invoices", {"GroupList 1"}, xdrString("Invoices"),
         nameOf(group)},
        {"a group that is not there", "$groupList find Nobody", {"GroupList 1"},
         xdrString("Nobody"), nil},
    };
    for (const Row& row : rows)
        check(row);
}

TEST_F(GroupClasses, FiltersMatchByTheirOptionsAndNameTheirType) {
    begin();
    // Without an option word, match takes its word as a file version. That is why $gv alone fails
    // the class check with 210037, while -groupVersion $gv is sent as GroupFilter 2. A work item
    // put to a file filter is a valid call: it goes out as GroupFilter 3, and the 0 is the
    // server's answer. The filterType rows expect no operation.
    const Row rows[] = {
        {"a file version without an option word", "$filesFilter match $fv", {"GroupFilter 1"},
         argId(orders), "1"},
        {"a group version", "$subgroupsFilter match -groupVersion $gv", {"GroupFilter 2"},
         argId(version), "1"},
        {"a work item", "$itemsFilter match -workItem $wi", {"GroupFilter 3"}, argId(workItem),
         "1"},
        {"a work item to a file filter", "$filesFilter match -workItem $wi", {"GroupFilter 3"},
         argId(workItem), "0"},
        {"a group version without its option word", "$filesFilter match $gv", {}, {}, "",
         {210037}, "\"GroupVersion\" is not of class \"FileVersion\""},
        {"an unknown option word", "$filesFilter match -x $fv", {}, {}, "", {113005},
         "-fileVersion, -groupVersion, -workItem"},
        {"no word", "$filesFilter match", {}, {}, "", {210023, 113006},
         "match [-fileVersion] (FileVersion version)"},
        {"the type undef", "$undefFilter filterType", {}, {}, "undef"},
        {"the type file", "$filesFilter filterType", {}, {}, "file"},
    };
    for (const Row& row : rows)
        check(row);
}

TEST_F(GroupClasses, AFilterTypeOutsideTheTableHasNoName) {
    // The fragment overrides the filterType stored for the undef filter with 4, which none of the
    // four names covers. It has to be in place before the script reads the filter, so it goes in
    // through begin().
    begin(R"("repository": {"data": [[")" + filters + R"(undef", "filterType", 4]]})");
    // The whole list of numbers is compared, so a second message besides 113003 would fail the
    // test.
    EXPECT_EQ(fails("$undefFilter filterType"), std::vector<int>{113003});
    // The message has to give both the number and the type, since the number alone would not tell
    // which table lacked it.
    EXPECT_NE(messageTexts().find("The value 4 has no name in GroupFilter::GroupFilterType."),
              std::string::npos)
        << messageTexts();
}

// Each cached read of the classes of groups: its answer, and no request
// beyond the image of its object.
TEST_F(GroupClasses, CachedReadsAnswerFromTheImage) {
    begin();
    const std::string nil = ok("ORB::nil");
    // An entry gives class, object, method and answer. Object answers are compared through nameOf,
    // and lists are joined by one blank in their stored order, as in "cad std" for fileTypes. An
    // absent object, such as the group's groupVersionList, reads as nil. The two selectors differ
    // in their text: an item selector shows its file type, cad, and a file selector its item type,
    // class.
    const Cached reads[] = {
        {"Group", group, "name", "Invoices"},
        {"Group", group, "project", nameOf(project)},
        {"Group", group, "system", nameOf(billing)},
        {"Group", group, "groupVersionList", nil},
        {"GroupList", groupList, "groups", nameOf(group) + " " + nameOf(payments)},
        {"GroupList", groupList, "system", nameOf(billing)},
        {"GroupList", groupList, "project", nameOf(project)},
        {"GroupVersion", version, "baseGroupVersion", nil},
        {"GroupVersion", version, "group", nameOf(group)},
        {"GroupVersion", version, "system", nameOf(billing)},
        {"GroupVersion", version, "phase", nameOf(phase)},
        {"GroupVersion", version, "project", nameOf(project)},
        {"GroupVersion", version, "config", nameOf(config)},
        {"GroupVersionList", group + "/versions", "groupVersions", nameOf(version)},
        {"GroupVersionList", group + "/versions", "group", nameOf(group)},
        {"GroupVersionList", group + "/versions", "system", nameOf(billing)},
        {"GroupVersionList", group + "/versions", "project", nameOf(project)},
        {"GroupFilter", filters + "items", "filterType", "item"},
        {"GroupFilter", filters + "items", "namePattern", "Cust*"},
        {"GroupFilter", filters + "items", "typePattern", "class"},
        {"GroupFilter", filters + "items", "propName", "author"},
        {"GroupFilter", filters + "items", "propPattern", "ann"},
        {"GroupFilter", filters + "items", "groupVersion", nameOf(version)},
        {"GroupFilter", filters + "items", "project", nameOf(project)},
        {"GroupFileLink", version + "/fileLinks/Orders", "file", nameOf(ordersFile)},
        {"GroupFileLink", version + "/fileLinks/Orders", "groupVersion", nameOf(version)},
        {"GroupFileLink", version + "/fileLinks/Orders", "system", nameOf(billing)},
        {"GroupFileLink", version + "/fileLinks/Orders", "project", nameOf(project)},
        {"GroupGroupLink", subgroupLink, "groupVersion", nameOf(version)},
        {"GroupGroupLink", subgroupLink, "subgroup", nameOf(payments)},
        {"GroupGroupLink", subgroupLink, "system", nameOf(billing)},
        {"GroupGroupLink", subgroupLink, "project", nameOf(project)},
        {"GroupFileSelector", fileSelector, "groupVersion", nameOf(version)},
        {"GroupFileSelector", fileSelector, "project", nameOf(project)},
        {"GroupItemSelector", itemSelector, "groupVersion", nameOf(version)},
        {"GroupItemSelector", itemSelector, "project", nameOf(project)},
        // The selectors' own attributes, through the selector superclasses.
        {"GroupFileSelector", fileSelector, "itemType", "class"},
        {"GroupFileSelector", fileSelector, "fileTypes", "cad std"},
        {"GroupItemSelector", itemSelector, "fileType", "cad"},
        {"GroupItemSelector", itemSelector, "itemType", "class"},
        {"GroupItemSelector", itemSelector, "qualified", "dontCare"},
        {"GroupItemSelector", itemSelector, "text", "cad"},
        {"GroupFileSelector", fileSelector, "text", "class"},
    };
    for (const Cached& read : reads)
        checkCached(read);
    // The flags are kept out of the table above because reading them does send an operation. It
    // belongs to the interface FileSelector, although the object's class is GroupFileSelector.
    check({"the flags of a file selector, asked for", "$fileSelector decompFlags",
           {"FileSelector 1"}, {}, "decompFiles"});
}

// A snapshot is made of several calls. With $plainSv the steps for working external files must
// drop out, leaving the opening and closing calls in place.
TEST_F(GroupClasses, ASnapshotWithNoWorkingExternalFileTakesNoSelection) {
    begin();
    const size_t from = mark();
    // The answer is the new version of the saved group, named by adding /1 to the group's own
    // name.
    EXPECT_EQ(ok("$gv snapshot $plainSv $cv c"), nameOf(savedGroup + "/1"));
    const std::vector<std::string> calls = sent(from);
    // front() and back() are undefined on an empty vector, so this has to be an ASSERT, which
    // leaves the test at once.
    ASSERT_FALSE(calls.empty());
    // Only the two ends of the sequence are fixed. Calls in between may change without failing the
    // test, except for those excluded next.
    EXPECT_EQ(calls.front(), "SystemVersion 3");
    EXPECT_EQ(calls.back(), "GroupVersion 47");
    // Each name is counted over the whole list, so a single stray call fails, and the name is
    // printed to show which one it was.
    for (const char* never : {"GroupVersion 45", "Version 4", "ExternalFileVersion 1"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), never), 0) << never;
    // The last call was found above to be GroupVersion 47, so these are its arguments: system
    // version, configuration version, then the comment c. Both sides are compared as hexadecimal
    // text, which keeps a mismatch readable.
    EXPECT_EQ(lastArgs(from),
              bytesHex(argId(plainSystemVersion) + argId(configVersion) + xdrString("c")));
}

} // namespace
