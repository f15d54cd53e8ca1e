// The knowledge database "prop": its records, members that a layer adds and
// takes back, the container fields of its locations and their text form.
#include "tests/custom/CustomizationFixture.h"

#include "custom/ModuleHandler.h"
#include "custom/PropDefinition.h"
#include "custom/PropKnowledgeDB.h"
#include "custom/PropLocation.h"

namespace {

using namespace fixturePaths;

// Writes small definition and location files into a test home and checks which names a knowledge
// database answers, which members its definitions have and which messages it leaves. The two
// database tests run in a fresh process and return their mismatches as text, so one wrong case
// does not hide the next. One goes through good and bad records, the other changes the level path
// under a living database. A plain test covers the text form of a location.
class PropDatabase : public Customization {
protected:
    static std::string answer(PropKnowledgeDB& db, const char* kind = "") {
        PropLocation query;
        query.containerKind = kind;
        const CVList<PropDefinition> found = db.definitions(query);
        std::string names;
        for (int i = 0; i < found.count(); ++i)
            names.append(names.empty() ? "" : " ").append(found[i]->name.chars());
        return names;
    }
    static std::string membersOf(const PropDefinition* definition) {
        std::string names;
        for (int i = 0; definition && i < definition->memberSet.count(); ++i)
            names.append(names.empty() ? "" : " ").append(definition->memberSet[i]->name.chars());
        return names;
    }
};

TEST_F(PropDatabase, RecordsOfTheInstallationAndAModule) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        moduleDirectory("m1");
        install("etc/modules.modules", "m1\n");
        struct Case {
            const char* what;
            const char* defs;
            const char* locs;
            const char* moduleDefs;
            std::string answer;
            std::vector<int> messages;
        };
        // In these cases a bad installation file ends in 200001 and a bad module file in 200002.
        // The answer is then empty, even where the installation's own records are good.
        const Case cases[] = {
            {"a new definition without its class", "p|Long\n", "p\n", nullptr, "",
             {11006, 11008, 200003, 200001}},
            {"an existing name alone", "p|L|C\n", "p\n", "p\n", "", {200007, 200002}},
            {"another class with members", "p|L|C\nq|Q|C\n", "p\n", "p||D||q\n", "",
             {200007, 200002}},
            {"a member defined later", "p|L|C||x\nx|X|C\n", "p\n", nullptr, "",
             {200009, 200001}},
            {"members added by a module", "p|L|C\nq|Q|C\n", "p\nq|j\n", "p|L|||q\n", "p q", {}},
            {"container kinds", "a|A|C\nb|B|C\n", "a|j\nb\n", nullptr, "b", {}},
        };
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + ": ";
            install("etc/propdefs.propdefs", c.defs);
            install("etc/proplocs.proplocs", c.locs);
            // A module file left by the case before would be read as a layer of this one. Removing
            // a file that is not there is no error.
            std::filesystem::remove(home() + "/modules/m1/etc/propdefs.propdefs");
            if (c.moduleDefs)
                install("modules/m1/etc/propdefs.propdefs", c.moduleDefs);
            handler.clear();
            ModuleHandler modules;
            PropKnowledgeDB db(&modules);
            // Only the case that expects "b" asks for container kind k: the location of a has kind
            // j and drops out, while b has an empty kind and stays. An empty kind in the query
            // excludes nothing, so q|j is found in the case before.
            noteUnless(faults, (what + "answer").c_str(), answer(db, c.answer == "b" ? "k" : ""),
                       c.answer);
            std::vector<int> numbers = collected();
            // Only the tail is compared, as long as the expected list: with two expected and five
            // collected, the first three are dropped. A shorter list stays whole and then differs.
            if (numbers.size() > c.messages.size())
                numbers.erase(numbers.begin(), numbers.end() - static_cast<long>(c.messages.size()));
            noteUnless(faults, (what + "messages").c_str(), testing::PrintToString(numbers),
                       testing::PrintToString(c.messages));
            if (c.answer == "p q")
                noteUnless(faults, "members", membersOf(db.definition("p")), std::string("q"));
        }
        // The parameters of 200009.
        install("etc/propdefs.propdefs", "p|L|C||x\nx|X|C\n");
        std::filesystem::remove(home() + "/modules/m1/etc/propdefs.propdefs");
        handler.clear();
        ModuleHandler modules;
        PropKnowledgeDB db(&modules);
        answer(db);
        noteUnless(faults, "200009 text", handler.count() > 0 &&
                                              std::string(handler[0]->text().chars()).find("'x'") !=
                                                  std::string::npos,
                   true);
        handler.clear();
        // The parameters of the readers' messages, each the one before 200001.
        struct Parameters {
            const char* defs;
            Expected message;
        };
        // The first parameter of 200007 and 200009 is the line of the record: p repeated on the
        // second line gives "2". With two missing members the second parameter of 200009 turns
        // from empty to "s", and each name is quoted.
        const Parameters parameters[] = {
            {"p|Long\n", {ERROR, 200003, {"definition", "1"}}},
            {"p|L|C\np\n", {ERROR, 200007, {"2", "p"}}},
            {"p|L|C\nq|Q|C\np||D||q\n", {ERROR, 200007, {"3", "p"}}},
            {"p|L|C||x\nx|X|C\n", {ERROR, 200009, {"1", "", "'x'", "p"}}},
            {"p|L|C||x y\n", {ERROR, 200009, {"1", "s", "'x', 'y'", "p"}}},
        };
        install("etc/proplocs.proplocs", "");
        for (const Parameters& p : parameters) {
            install("etc/propdefs.propdefs", p.defs);
            handler.clear();
            PropKnowledgeDB reader(&modules);
            answer(reader);
            noteUnless(faults, p.defs, messageBeforeLast(),
                       testing::PrintToString(seen({p.message})));
        }
        handler.clear();
        return faults;
    });
}

TEST_F(PropDatabase, AProjectsMembersGoWhenItsLayerIsUnloaded) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/propdefs.propdefs", "p|L|C\nq|Q|C\nr|R|C\no|O|C||q r\n");
        install("etc/proplocs.proplocs", "p\n");
        startAt(idPath({corporate}),
                {{project + "/customFiles/propdefs/1", "p|L|||q\no|O|||q\n"}});
        ModuleHandler modules;
        PropKnowledgeDB db(&modules);
        ClientContext::global()->setLevelPath(String("/Corp/Proj"));
        // The database was made before the level changed and has to take in the project's layer in
        // place. Only p has a location, hence the single name.
        noteUnless(faults, "at the project", answer(db), std::string("p"));
        noteUnless(faults, "grown", membersOf(db.definition("p")), std::string("q"));
        // The installation already gives o the members q and r; the project's q is appended as a
        // second entry, not merged.
        noteUnless(faults, "a member again", membersOf(db.definition("o")), std::string("q r q"));
        ClientContext::global()->setLevelPath(String("/Corp"));
        noteUnless(faults, "at the corporate", answer(db), std::string("p"));
        noteUnless(faults, "shrunk", membersOf(db.definition("p")), std::string());
        // Unloading takes back the q at the end. Removing the first q instead would leave "r q".
        noteUnless(faults, "in their order", membersOf(db.definition("o")), std::string("q r"));
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

TEST(PropLocations, TheTextFormJoinsTheFieldsAndTheConditionInHexadecimal) {
    PropLocation fresh;
    EXPECT_EQ(std::string(fresh.asString().chars()), "______0");
    // Six text fields are each followed by an underscore, then comes the condition. containerKind
    // is the first and diagramType the fourth, so the two empty fields between them leave three
    // underscores in a row.
    PropLocation some;
    some.containerKind = "k";
    some.diagramType = "cad";
    some.condition = 4;
    EXPECT_EQ(std::string(some.asString().chars()), "k___cad___4");
    some.condition = 12;
    EXPECT_EQ(std::string(some.asString().chars()), "k___cad___c");
}

} // namespace
