// The Tcl classes "DocStructure" and "DocComponent" on the peer's document
// structure matrix: the sections a load makes and walks, a named, moved and
// indented section saved in one call, the objects dropped by a quit, the
// refusals, what a load, edit or quit whose inner call fails leaves, and a
// load answered with the server's notes.
#include "print/DocumentStructureClasses.h"
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"

#include "foundation/ConfigurationNames.h"
#include "tests/content/ContentAtThePeer.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/support/JournalText.h"

#include <algorithm>
#include <regex>

namespace {

// Structure gives two sections and Manual three. Orders is a diagram, used where a matrix is
// required and something else must be refused.
const std::string structurePath = "Corp/Proj/Main/1/Analysis/Billing/Structure";
const std::string ordersPath = "Corp/Proj/Main/1/Analysis/Billing/Orders";
const std::string manualPath = "Corp/Proj/Main/1/Analysis/Billing/documents/Manual";

// Joins a Tcl interpreter to the scripted peer. Each test starts with the variables m and manual
// naming the two matrices and with an empty structure called ds.
class DocStructureAtThePeer : public OrbTclFixture<ContentAtThePeer> {
protected:
    // The classes must be registered before a script can use them, and the peer started before ds
    // loads anything. The scenario is already complete here, because the constructors of the
    // derived fixtures have run by then.
    void SetUp() override {
        OrbTclFixture<ContentAtThePeer>::SetUp();
        for (const K5Default* d = builtInDefaults; d->name; ++d)
            configuration.set(d->name, d->value, K5_RW);
        registerRepositoryClasses();
        registerPrintClasses();
        registerDocumentStructureClasses();
        start(scenario);
        // The braces pass the id to Tcl as a single word, whatever characters it contains.
        ok("set m [Matrix new {" + std::string(fixtureRepository::id(structurePath).text().chars()) + "}]");
        ok("set manual [Matrix new {" + std::string(fixtureRepository::id(manualPath).text().chars()) + "}]");
        ok("DocStructure new ds");
    }
    void TearDown() override {
        // The structure goes while the interpreter and the peer are still there. The catch lets a
        // test that has no ds any more end normally.
        eval("catch {ds delete}");
        OrbTclFixture<ContentAtThePeer>::TearDown();
    }
    // Section names in chain order from firstComponent.
    std::string walk() {
        // Follows next until it answers an empty name. Names are joined by blanks, so the result
        // can be compared as text or used as a Tcl list.
        return ok("set out {}; for {set s [ds firstComponent]} {$s ne {}} {set s [$s next]} {lappend out $s}; set out");
    }
    // Further members of the peer's scenario.
    std::string scenario;
};

// The server refuses every edit of a matrix.
class DocStructureEditRefused : public DocStructureAtThePeer {
protected:
    DocStructureEditRefused() {
        // Operation 4 of RepositoryObject is the request to edit. The answer has neither a counter
        // nor a limit, so it holds for every object and every attempt.
        scenario = R"("answers": [{"interface": "RepositoryObject", "op": 4, "results": [["int", -1]],)"
                   R"( "messages": [[2, 112141, "Manual"]]}])";
    }
};

// A peer that fails the inner calls: the image of Manual's second row
// cannot be read wherever it goes, Structure's remote quit is refused once
// with a message and once without one, and an edit of Stock once without
// one.
class DocStructureAtAFaultyPeer : public DocStructureAtThePeer {
protected:
    DocStructureAtAFaultyPeer() {
        const auto counter = [](const std::string& path) {
            return std::to_string(fixtureRepository::id(path).counter);
        };
        // The two refusals of the quit, operation 5, are each used up by one call, the one with
        // the message first. A third quit of Structure therefore gets the peer's ordinary reply.
        scenario = fixtureRepository::faults({R"({"object": ")" + manualPath + R"(/rows/M2", "kind": "truncated"})"}) +
                   R"(, "answers": [{"interface": "RepositoryObject", "op": 5, "once": true, "counter": )" +
                   counter(structurePath) +
                   R"(, "results": [["int", -1]], "messages": [[2, 120013, "still locked"]]},)"
                   R"( {"interface": "RepositoryObject", "op": 5, "once": true, "counter": )" +
                   counter(structurePath) + R"(, "results": [["int", -1]]},)"
                   R"( {"interface": "RepositoryObject", "op": 4, "once": true, "counter": )" +
                   counter(stockPath) + R"(, "results": [["int", -1]]}])";
    }
    static constexpr const char* stockPath = "Corp/Proj/Main/1/Analysis/Billing/Stock";
};

// The first row of Manual can be read and the second cannot, so a load fails halfway. The section
// made for the first row must not stay behind, neither in the chain nor as a command.
TEST_F(DocStructureAtAFaultyPeer, ALoadWithARowThatCannotBeHadFailsAndHoldsNothingToSave) {
    for (const char* script : {"ds load $manual", "ds edit $manual"}) {
        SCOPED_TRACE(script);
        const std::vector<int> numbers = fails(script);
        ASSERT_FALSE(numbers.empty());
        // Other messages may come with it, so the number of the unreadable row is only looked for
        // among them.
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), 120010), numbers.end())
            << testing::PrintToString(numbers);
        EXPECT_EQ(ok("ds firstComponent"), "");
        EXPECT_EQ(ok("info commands @DocComponent*"), "");
    }
    // The edit stopped at its load: no lock taken, nothing to save.
    EXPECT_TRUE(callsOf("RepositoryObject", 4).empty());
    // A save without an edit in progress is refused on the client's side, which is why no matrix
    // call appears afterwards.
    EXPECT_EQ(fails("ds save"), (std::vector<int>{112162, 112259}));
    EXPECT_TRUE(callsOf("Matrix", 3).empty());
    // The matrix stays named; a sound matrix loads as ever.
    EXPECT_EQ(ok("ds diagram"), ok("set manual"));
    // The same ds is used again, to show that the failed loads left it fit for work.
    ok("ds load $m");
    EXPECT_EQ(ok("llength [ds firstComponent]"), "1");
}

TEST_F(DocStructureAtAFaultyPeer, ARefusedQuitFailsAndKeepsTheEdit) {
    ok("ds edit $m");
    const std::string first = ok("ds firstComponent");
    struct Case {
        const char* what;
        std::vector<int> numbers;
        std::string text;
    };
    // When the server explains its refusal, only its message appears. When it says nothing, the
    // operation adds 112278 with the matrix's name, so the user is not left without a reason.
    const Case cases[] = {
        {"with the server's message", {120013}, "still locked"},
        {"with none: the operation's own", {112278}, "Structure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fails("ds quit"), c.numbers);
        EXPECT_NE(errorTriples().at(0).at(2).find(c.text), std::string::npos) << errorTriples().at(0).at(2);
        // The sections must outlive a refused quit, as the user is still editing them.
        EXPECT_TRUE(commandExists(first));
    }
    EXPECT_EQ(callsOf("RepositoryObject", 5).size(), 2u);
    // Still editing: a change saves, and then the quit goes through.
    ok(first + " indentation 4");
    ok("ds save");
    EXPECT_EQ(callsOf("Matrix", 3).size(), 1u);
    ok("ds quit");
    EXPECT_EQ(callsOf("RepositoryObject", 5).size(), 3u);
    EXPECT_FALSE(commandExists(first));
    // A quit of what is not edited sends nothing.
    ok("ds load $m");
    ok("ds quit");
    EXPECT_EQ(callsOf("RepositoryObject", 5).size(), 3u);
}

TEST_F(DocStructureAtAFaultyPeer, AnEditRefusedWithoutAMessageNamesTheMatrix) {
    ok("set stock [Matrix new {" + std::string(fixtureRepository::id(stockPath).text().chars()) + "}]");
    // The server gives no text here, so the operation must add its own message and name the matrix
    // in it.
    EXPECT_EQ(fails("ds edit $stock"), (std::vector<int>{112141}));
    EXPECT_NE(errorTriples().at(0).at(2).find("Stock"), std::string::npos) << errorTriples().at(0).at(2);
    // The refused edit must not count as an edit, or this save would be sent.
    EXPECT_EQ(fails("ds save"), (std::vector<int>{112162, 112259}));
}

// A peer whose replies on Structure carry an error note and that refuses
// the load of Manual with one.
class DocStructureAtANotingPeer : public DocStructureAtThePeer {
protected:
    DocStructureAtANotingPeer() {
        // The note is attached to replies that otherwise succeed, while the answer for Manual
        // gives -1 and a message. The two kinds of message must not be treated alike.
        scenario = fixtureRepository::faults({fixtureRepository::fault(structurePath, "message",
                                                                       R"("number": 112001, "text": "noted")")}) +
                   R"(, "answers": [{"interface": "Matrix", "op": 2, "counter": )" +
                   std::to_string(fixtureRepository::id(manualPath).counter) +
                   R"(, "results": [["int", -1], ["int", 0], ["int", 0], ["int", 0], ["int", 0], ["int", 0]],)"
                   R"( "messages": [[2, 112002, "refused"]]}])";
    }
};

TEST_F(DocStructureAtANotingPeer, AnAnsweredLoadSucceedsWithItsNotesShownAndARefusedOneFails) {
    const struct {
        const char* script;
        std::vector<int> failure; // empty: succeeds with two sections
    } cases[] = {
        {"ds load $manual", {112149, 112002}},
        {"ds edit $manual", {112149, 112002}},
        {"ds load $m", {}},
        {"ds edit $m", {}},
    };
    // The refused scripts come first, so the empty chain checked for them cannot be mistaken for
    // the rest of an earlier success.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        if (c.failure.empty()) {
            // A note does not make the command fail; its text must still reach the user.
            EXPECT_NE(shown(c.script).find("112001"), std::string::npos);
            EXPECT_EQ(ok("llength [ds firstComponent]"), "1");
            // The names from the walk are put in braces so that llength counts them as one list.
            EXPECT_EQ(ok("llength {" + walk() + "}"), "2");
        } else {
            EXPECT_EQ(fails(c.script), c.failure);
            EXPECT_EQ(ok("ds firstComponent"), "");
        }
        // Messages must be shown or handed to the script by now; one left in the handler would
        // turn up with the next command.
        EXPECT_EQ(currentExceptionHandler().count(), 0);
    }
}

TEST_F(DocStructureAtThePeer, ALoadMakesOneSectionPerRowInMatrixOrder) {
    // Before any load ds still answers with a matrix name, not with an empty string.
    const std::string nil = ok("ds diagram");
    EXPECT_FALSE(nil.empty());
    ok("ds load $m");
    EXPECT_EQ(callsOf("Matrix", 2).size(), 1u);
    EXPECT_EQ(ok("ds diagram"), ok("set m"));
    const std::string first = ok("ds firstComponent");
    const std::string last = ok("ds lastComponent");
    // A section made by a load gets a generated command name, unlike one a script names itself.
    EXPECT_TRUE(std::regex_match(first, std::regex("@DocComponent[0-9a-fA-F]+&"))) << first;
    EXPECT_NE(first, last);
    EXPECT_EQ(walk(), first + " " + last);
    EXPECT_EQ(ok(first + " previous"), "");
    // The chain is checked in both directions, since next and previous must agree.
    EXPECT_EQ(ok(last + " previous"), first);
    EXPECT_EQ(ok(first + " structure"), "ds");
    EXPECT_EQ(ok(first + " indentation"), "0");
    EXPECT_EQ(ok(first + " uiName"), "");
    EXPECT_EQ(ok("ds findComponent nowhere"), "");

    ok("ds quit");
    EXPECT_FALSE(commandExists(first));
    EXPECT_FALSE(commandExists(last));
    EXPECT_EQ(ok("ds firstComponent"), "");
    // The quit has dropped everything, so this load asks the peer again and builds new sections.
    ok("ds load $m");
    EXPECT_EQ(callsOf("Matrix", 2).size(), 2u);
    EXPECT_TRUE(commandExists(ok("ds firstComponent")));
}

TEST_F(DocStructureAtThePeer, LoadedSectionsKeepTheirStoredNamesAndIndentations) {
    ok("ds load $manual");
    const std::string sections = walk();
    EXPECT_EQ(ok("llength {" + sections + "}"), "3");
    // Tcl puts braces around list elements that contain a blank, which is why 2_Design stands
    // without them.
    EXPECT_EQ(ok("lmap s {" + sections + "} {$s uiName}"), "{1 Intro} 2_Design {3 Build}");
    EXPECT_EQ(ok("lmap s {" + sections + "} {$s indentation}"), "0 1 2");
    const std::string design = ok("lindex {" + sections + "} 1");
    // Both spellings find the section: a slash in the search text is treated as the underscore
    // stored in the name.
    EXPECT_EQ(ok("ds findComponent 2/Design"), design);
    EXPECT_EQ(ok("ds findComponent 2_Design"), design);
    // Found by its reference's name without white space; a section whose
    // label has no reference is not found by its text.
    EXPECT_EQ(ok("ds findComponent 1Intro"), ok("lindex {" + sections + "} 0"));
    EXPECT_EQ(ok("ds findComponent {3 Build}"), "");
}

TEST_F(DocStructureEditRefused, ARefusedEditFailsWithTheServersMessagesAndLeavesTheSectionsLoaded) {
    EXPECT_EQ(fails("ds edit $manual"), (std::vector<int>{112141}));
    EXPECT_NE(errorTriples().at(0).at(2).find("Manual"), std::string::npos);
    // An edit loads first and then asks for the lock. The load has succeeded by the time the lock
    // is refused, so its sections remain, though they cannot be saved.
    EXPECT_EQ(callsOf("Matrix", 2).size(), 1u);
    EXPECT_EQ(callsOf("RepositoryObject", 4).size(), 1u);
    EXPECT_EQ(ok("llength [ds firstComponent]"), "1");
    // Not being edited, nothing is sent.
    EXPECT_EQ(fails("ds save"), (std::vector<int>{112162, 112259}));
    EXPECT_TRUE(callsOf("Matrix", 3).empty());
}

TEST_F(DocStructureAtThePeer, ANamedSectionIsFoundAndSavedWithItsReference) {
    ok("ds edit $m");
    EXPECT_EQ(callsOf("Matrix", 2).size(), 1u);
    EXPECT_EQ(callsOf("RepositoryObject", 4).size(), 1u);
    const std::string loadedFirst = ok("ds firstComponent");
    // A new section goes to the front of the chain, so the first loaded one becomes its successor.
    ok("DocComponent new s1 ds");
    EXPECT_EQ(ok("ds firstComponent"), "s1");
    EXPECT_EQ(ok("s1 next"), loadedFirst);
    // The name is stored with an underscore for the slash, so reading it back gives a different
    // text from the one set.
    ok("s1 uiName 2/Design");
    EXPECT_EQ(ok("s1 uiName"), "2_Design");
    EXPECT_EQ(ok("ds findComponent 2/Design"), "s1");
    EXPECT_EQ(ok("ds findComponent 2_Design"), "s1");
    EXPECT_EQ(ok("ds findComponent nowhere"), "");

    EXPECT_EQ(ok("s1 indentation"), "0");
    ok("s1 indentation 3");
    EXPECT_EQ(ok("s1 indentation"), "3");
    // A value that is not a number is refused before anything changes; the indentation keeps its
    // 3.
    EXPECT_EQ(fails("s1 indentation x"), (std::vector<int>{210048}));
    EXPECT_EQ(ok("s1 indentation"), "3");

    ok("ds save");
    const auto saves = callsOf("Matrix", 3);
    ASSERT_EQ(saves.size(), 1u);
    // The arguments are recorded in hexadecimal, so the expected texts are encoded the same way
    // before they are looked for.
    const std::string args = saves[0].text("args_hex");
    EXPECT_NE(args.find(hexOf("2_Design")), std::string::npos);
    EXPECT_NE(args.find(hexOf("section")), std::string::npos);
    EXPECT_NE(args.find(hexOf("indentation")), std::string::npos);
}

// A loaded structure is enough here, as moving sections changes only the chain. Each move must
// mend both neighbours and the ends: behind the last section s1 becomes lastComponent, and before
// the first it becomes the predecessor of a.
TEST_F(DocStructureAtThePeer, MovesReorderAndMovesNextToItselfOrInPlaceChangeNothing) {
    ok("ds load $m");
    const std::string a = ok("ds firstComponent");
    const std::string b = ok("ds lastComponent");
    ok("DocComponent new s1 ds");
    EXPECT_EQ(walk(), "s1 " + a + " " + b);
    ok("s1 moveBehind " + b);
    EXPECT_EQ(walk(), a + " " + b + " s1");
    EXPECT_EQ(ok("s1 previous"), b);
    EXPECT_EQ(ok("ds lastComponent"), "s1");
    ok("s1 moveBefore " + a);
    EXPECT_EQ(walk(), "s1 " + a + " " + b);
    EXPECT_EQ(ok(a + " previous"), "s1");
    // A move next to itself would cut a section out of the chain if it were unlinked first and
    // then looked for as the target. The last two moves ask for the place the section already has.
    for (const std::string& unchanged :
         std::vector<std::string>{"s1 moveBefore s1", "s1 moveBehind s1", "s1 moveBefore " + a, a + " moveBehind s1"}) {
        ok(unchanged);
        EXPECT_EQ(walk(), "s1 " + a + " " + b) << unchanged;
        EXPECT_EQ(ok("ds lastComponent"), b) << unchanged;
    }
}

TEST_F(DocStructureAtThePeer, ADeletedSectionLeavesItsMatrixBeforeTheQuit) {
    ok("ds load $m");
    const std::string a = ok("ds firstComponent");
    const std::string b = ok("ds lastComponent");
    // Deleting the first section must take it out of the chain as well, since the quit goes on to
    // delete what the chain still holds.
    ok(a + " delete");
    EXPECT_EQ(walk(), b);
    ok("ds quit");
    EXPECT_FALSE(commandExists(b));
    // Nothing was saved, so the structure can be loaded again after the deletion.
    ok("ds load $m");
    EXPECT_EQ(ok("llength [ds firstComponent]"), "1");
}

TEST_F(DocStructureAtThePeer, Refusals) {
    ok("set printer [Printer new]; set g [Graph new {" +
       std::string(fixtureRepository::id(ordersPath).text().chars()) + "}]");
    ok("ds load $m");
    const std::string sec = ok("ds firstComponent");
    struct Case {
        std::string script;
        std::vector<int> numbers;
    };
    // The numbers fall into groups: 210023 for a wrong count of arguments, 210036 for a name that
    // belongs to no object, and 210037 for an object of another class. The last case is a save
    // without an edit.
    const Case cases[] = {
        {"DocStructure new", {210023}},
        {"DocStructure new a b", {210023}},
        {"DocComponent new s1", {210023}},
        {"DocComponent new s1 nosuch", {210036}},
        {"DocComponent new s1 $printer", {210037}},
        {sec + " moveBefore ds", {210037}},
        {sec + " moveBefore nosuch", {210036}},
        {"ds findComponent", {210023}},
        {"ds findComponent a b", {210023}},
        {"ds firstComponent x", {210023}},
        {sec + " uiName a b", {210023}},
        {"ds load $g", {210037}},
        {"ds save", {112162, 112259}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fails(c.script), c.numbers) << c.script;
    // None of the refused calls may leave a half-made section command behind.
    EXPECT_FALSE(commandExists("s1"));
    // Only the two messages of the last case are left, so each failure replaces the errors of the
    // one before and does not add to them.
    EXPECT_EQ(errorTriples().size(), 2u);

    ok("set nil [ds diagram]");
    ok("ds quit");
    // Taken again after the quit, because the name read before it still stood for the loaded
    // matrix. Loading the one read now is refused.
    ok("set nil [ds diagram]");
    EXPECT_EQ(fails("ds load $nil"), (std::vector<int>{112149, 112258}));
}

} // namespace
