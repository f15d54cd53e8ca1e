// The Tcl classes of saved and corporate groups at the peer's fixture
// repository: the reads that are cached and those that are asked for, the
// removals that take only their own class of version, and the promotion of
// a saved group version through the client's body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/GroupScripts.h"

namespace {

using namespace groupScripts;

using SavedGroupClasses = GroupScripts;

// A saved group and its corporate group name each other: each test loads the
// image of one of them only.
TEST_F(SavedGroupClasses, SavedGroupsAnswerTheirReadsAndCalls) {
    // The scripts below use $sg, $sgv and $cgv without setting them, so begin() has to come first.
    begin();
    const std::string version = savedGroup + "/1";
    // All these reads are answered from the object's image. That includes system and project on
    // the version and on the file link, which therefore need no call of their own.
    const Cached reads[] = {
        {"SavedGroup", savedGroup, "name", "SG1"},
        {"SavedGroup", savedGroup, "corporateGroup", nameOf(corporateGroup)},
        {"SavedGroup", savedGroup, "group", nameOf(group)},
        {"SavedGroup", savedGroup, "system", nameOf(billing)},
        {"SavedGroup", savedGroup, "project", nameOf(project)},
        {"SavedGroupVersion", version, "versionNumber", "1"},
        {"SavedGroupVersion", version, "comments", "saved"},
        {"SavedGroupVersion", version, "createTime", "1200000000"},
        {"SavedGroupVersion", version, "creator", "ann"},
        {"SavedGroupVersion", version, "savedGroup", nameOf(savedGroup)},
        {"SavedGroupVersion", version, "system", nameOf(billing)},
        {"SavedGroupVersion", version, "project", nameOf(project)},
        {"SavedGroupFileLink", version + "/fileLinks/Orders", "fileVersion", nameOf(orders)},
        {"SavedGroupFileLink", version + "/fileLinks/Orders", "savedGroupVersion", nameOf(version)},
        {"SavedGroupFileLink", version + "/fileLinks/Orders", "system", nameOf(billing)},
        {"SavedGroupFileLink", version + "/fileLinks/Orders", "project", nameOf(project)},
    };
    for (const Cached& read : reads)
        checkCached(read);
    // The removal is given a wrapper of the other version class. It must be refused by the class
    // check before anything goes out, which the empty list of calls states, and the message names
    // both the class given and the class wanted.
    const Row rows[] = {
        {"the versions of the saved group", "$sg savedGroupVersions", {"SavedGroup 1"}, {},
         nameOf(version)},
        {"a corporate group version is no saved group version", "$sg removeVersion $cgv", {}, {},
         "", {210037}, "\"CorporateGroupVersion\" is not of class \"SavedGroupVersion\""},
        {"the file versions, asked for", "$sgv fileVersions", {"SavedGroupVersion 3"}, {},
         nameOf(orders)},
        {"the file links, asked for", "$sgv fileLinks", {"SavedGroupVersion 2"}, {},
         nameOf(version + "/fileLinks/Orders")},
    };
    for (const Row& row : rows)
        check(row);
}

TEST_F(SavedGroupClasses, CorporateGroupsAnswerTheirReadsAndCalls) {
    begin();
    const std::string version = corporateGroup + "/1";
    // The project of a corporate group version is left out of this table because it is asked for
    // on each read; the last test of the file covers it.
    const Cached reads[] = {
        {"CorporateGroup", corporateGroup, "name", "CG1"},
        {"CorporateGroup", corporateGroup, "savedGroup", nameOf(savedGroup)},
        {"CorporateGroup", corporateGroup, "project", nameOf(project)},
        {"CorporateGroup", corporateGroup, "corporate", nameOf("Corp")},
        {"CorporateGroupVersion", version, "versionNumber", "1"},
        {"CorporateGroupVersion", version, "comments", "promoted"},
        {"CorporateGroupVersion", version, "createTime", "1200000000"},
        {"CorporateGroupVersion", version, "savedGroupVersion", nameOf(savedGroup + "/1")},
        {"CorporateGroupVersion", version, "corporateGroup", nameOf(corporateGroup)},
        {"CorporateGroupVersion", version, "corporate", nameOf("Corp")},
    };
    for (const Cached& read : reads)
        checkCached(read);
    // The counterpart of the refusal for saved groups: here the saved group version is the wrong
    // class, and again nothing may be sent.
    const Row rows[] = {
        {"the versions of the corporate group", "$cg corporateGroupVersions",
         {"CorporateGroup 1"}, {}, nameOf(version)},
        {"a saved group version is no corporate group version", "$cg removeVersion $sgv", {}, {},
         "", {210037}, "\"SavedGroupVersion\" is not of class \"CorporateGroupVersion\""},
    };
    for (const Row& row : rows)
        check(row);
}

// No file version of SG1's version is a working external one: the promotion
// freezes nothing and goes to the remote half with the comment and the name.
TEST_F(SavedGroupClasses, APromotionAsksForTheFileVersionsAndThenForTheCorporateVersion) {
    begin();
    // Both forms of the call are listed. The 14 blanks align the second parameter: two of indent,
    // eleven for toCorporate and one for the parenthesis.
    const std::string usage = "\n  toCorporate(String comment)\n  toCorporate(String comment,\n" +
                              blanks(14) + "String name)\n";
    // Both successful rows expect this same version, whatever name they pass, so the name can be
    // told only from the argument bytes.
    const std::string promoted = nameOf(corporateGroup + "/1");
    // The order is part of the check: operation 3, which fetches the file versions, goes out
    // before operation 5, the remote half. Both rows expect the pair, so the second promotion
    // fetches the file versions again.
    const std::vector<std::string> promotion = {"SavedGroupVersion 3", "SavedGroupVersion 5"};
    // The remote half gets two strings in either form. Without a name the saved group's own, SG1,
    // is filled in, so "c" travels as "c" and "SG1"; with one, "c n" travels as "c" and "n". A
    // wrong number of words fails before the file versions are fetched.
    const Row rows[] = {
        {"no word", "$sgv toCorporate", {}, {}, "", {210023, 113006}, usage},
        {"three words", "$sgv toCorporate a b c", {}, {}, "", {210023, 113006}, usage},
        {"under the saved group's own name", "$sgv toCorporate c", promotion,
         xdrString("c") + xdrString("SG1"), promoted},
        {"under the name given", "$sgv toCorporate c n", promotion,
         xdrString("c") + xdrString("n"), promoted},
    };
    for (const Row& row : rows)
        check(row);
}

TEST_F(SavedGroupClasses, ACorporateGroupVersionAsksForItsProjectButNotForItsFileVersions) {
    begin();
    // Two passes show that the project is not kept: the second read sends the same call as the
    // first.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        // Taken anew in each pass, so that only this pass's call is counted.
        const size_t from = mark();
        EXPECT_EQ(ok("$cgv project"), nameOf(project));
        EXPECT_EQ(sent(from), std::vector<std::string>{"CorporateGroupVersion 2"});
    }
    // What this first read sends is not checked; it only makes sure the file versions are there
    // for the second.
    EXPECT_EQ(ok("$cgv fileVersions"), nameOf(orders));
    const size_t loaded = mark();
    EXPECT_EQ(ok("$cgv fileVersions"), nameOf(orders));
    // An unchanged mark means that nothing was sent in between, so the second read was answered
    // from what the first had left.
    EXPECT_EQ(mark(), loaded);
}

} // namespace
