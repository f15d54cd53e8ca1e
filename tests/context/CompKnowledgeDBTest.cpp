// The component knowledge database and the facts of the nine diagram types:
// lookups, what each registration adds and replaces, spot checks of the
// tables, and a dump of the whole database against a file written from the
// tables independently of the registration code.
#include "context/CompKnowledgeDB.h"
#include "context/DiagramTypeFacts.h"
#include "context/TypeNames.h"

#include "AllDiagramTypes.h"
#include "FreshProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The keys of a dictionary in slot order.
template <class V> std::vector<std::string> keysOf(const Dictionary<String, V>& dictionary) {
    // The texts are copied into std::string, so the result stays usable whatever later happens to
    // the dictionary. An empty dictionary gives an empty vector, because first() then answers null
    // and the loop never starts.
    std::vector<std::string> keys;
    DictIter<String, V> it(dictionary);
    for (Assoc<String, V>* entry = it.first(); entry; entry = it.next())
        keys.push_back(entry->key.chars());
    return keys;
}

// Slot order is no order a test can write down, so the keys are sorted before they are compared.
// Expected lists must therefore be in ascending order themselves: "attributes", "methods", "name"
// matches, while the same three names in another order fail.
template <class V> std::vector<std::string> sortedKeysOf(const Dictionary<String, V>& dictionary) {
    std::vector<std::string> keys = keysOf(dictionary);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Every fact with every field, facts by type name and label and item facts by
// key; the walks go through the facts' own iterators.
std::string dumpDatabase() {
    // The ordered maps here and below make the text independent of the dictionaries' slot order,
    // so equal databases give equal dumps. They hold borrowed pointers and free nothing.
    std::map<std::string, const CompFact*> facts;
    DictIter<String, CompFact> factIt = CompKnowledgeDB::instance->factIter();
    for (Assoc<String, CompFact>* entry = factIt.first(); entry; entry = factIt.next())
        facts[entry->key.chars()] = entry->value;
    std::ostringstream out;
    for (const auto& [key, fact] : facts) {
        // The class is found from the object itself and printed beside the kind, so a fact made
        // with the wrong class for its kind shows up as a difference in the dump.
        const auto* node = dynamic_cast<const NodeConoFact*>(fact);
        out << "fact \"" << key << "\" type=\"" << fact->type
            << "\" class=" << (node ? "NodeConoFact" : "CompFact") << " kind=" << fact->kind
            << " partnerType=\"" << fact->partnerType << "\" diagramType=\"" << fact->diagramType
            << "\"";
        // These five fields exist on node facts alone. The line of a plain CompFact ends after
        // diagramType, and the newline below closes both forms.
        if (node)
            out << " sizeMode=" << node->sizeMode << " width=" << node->width
                << " height=" << node->height << " attachMode=" << node->attachMode
                << " snapAnchor=" << node->snapAnchor;
        out << "\n";
        std::map<std::string, const LabelFact*> labels;
        DictIter<String, LabelFact> labelIt = fact->labelFactIter();
        for (Assoc<String, LabelFact>* entry = labelIt.first(); entry; entry = labelIt.next())
            labels[entry->key.chars()] = entry->value;
        // Nesting is shown by indentation: two blanks for a label, four for its items. The golden
        // file is compared byte for byte, so a change to any literal here needs the same change
        // there.
        for (const auto& [labelKey, label] : labels) {
            out << "  label \"" << labelKey << "\" type=\"" << label->type
                << "\" nameMode=" << label->nameMode << " hAlign=" << label->hAlign
                << " vAlign=" << label->vAlign << " onSegment=" << label->onSegment
                << " syntaxName=\"" << label->syntaxName << "\"\n";
            std::map<std::string, const ItemFact*> items;
            DictIter<String, ItemFact> itemIt = label->itemFactIter();
            for (Assoc<String, ItemFact>* entry = itemIt.first(); entry; entry = itemIt.next())
                items[entry->key.chars()] = entry->value;
            for (const auto& [itemKey, item] : items)
                out << "    item \"" << itemKey << "\" type=\"" << item->type
                    << "\" scope=" << item->scope << " auxCode=" << item->auxCode << "\n";
        }
    }
    return out.str();
}

TEST(CompKnowledgeDB, RegistrationsInOrderFromAnEmptyDatabase) {
    // The database is shared by the whole process and other tests fill it, so a null instance can
    // be relied on only in a new run. Faults are gathered as text because the scenario reports
    // through its output and exit code.
    expectInFreshProcess([] {
        std::string faults;
        noteUnless(faults, "database before", CompKnowledgeDB::instance == nullptr, true);
        // Both lookups are static and must answer null while there is no database at all, rather
        // than reach through the null instance.
        noteUnless(faults, "findFact before", CompKnowledgeDB::findFact("note") == nullptr, true);
        noteUnless(faults, "findNodeFact before",
                   CompKnowledgeDB::findNodeFact("cad_class") == nullptr, true);

        // The matrix registers neither of the shared types.
        registerCdmFacts();
        noteUnless(faults, "cdm facts", CompKnowledgeDB::instance->facts().count(), 3u);
        for (const char* shared : {"note", "note_conn", "Vertex"})
            noteUnless(faults, shared, CompKnowledgeDB::findFact(shared) == nullptr, true);

        // The order matters: both types bring a "note", and the later registration replaces the
        // earlier one. With cad first and ccd second the stored note belongs to "ccd"; swapped,
        // the check below would find "cad".
        registerCadFacts();
        registerCcdFacts();
        const CompFact* note = CompKnowledgeDB::findFact("note");
        noteUnless(faults, "note", note != nullptr, true);
        if (note)
            noteUnless(faults, "note's diagram type", note->diagramType, "ccd");
        // Vertex is shared between diagram types but carries an empty diagram type, so unlike the
        // note it does not show which registration came last.
        noteUnless(faults, "Vertex's diagram type",
                   CompKnowledgeDB::findFact("Vertex")->diagramType, "");
        // The matrix brings 3 facts, cad 21 and ccd 9. Three names occur in both cad and ccd and
        // are stored once, so the count is 3 + 21 + 9 - 3 = 30.
        noteUnless(faults, "cad, ccd and cdm", CompKnowledgeDB::instance->facts().count(),
                   3u + 21u + 9u - 3u);
        return faults;
    });
}

TEST(CompKnowledgeDB, FindNodeFactAnswersNodeKindsOnly) {
    registerCadFacts();
    registerCdmFacts();
    // The kinds 1, 2 and 7 must be answered as node facts, the kinds 4, 5, 8, 9 and 10 must not.
    // The generalization appears on both sides: its node has kind 2, its "_conn" counterpart kind
    // 5.
    struct {
        const char* type;
        int kind;
        bool node;
    } cases[] = {
        {"cad_class", 1, true},
        {"generalization", 2, true},
        {"propagation", 7, true},
        {"note_conn", 4, false},
        {"Vertex", 8, false},
        {"association", 4, false},
        {"generalization_conn", 5, false},
        {"attribute", 9, false},
        {"parameter", 10, false},
    };
    for (const auto& c : cases) {
        const CompFact* fact = CompKnowledgeDB::findFact(c.type);
        // ASSERT leaves the test body at once, so the dereference below is not reached with a null
        // fact.
        ASSERT_NE(fact, nullptr) << c.type;
        EXPECT_EQ(fact->kind, c.kind) << c.type;
        const NodeConoFact* node = CompKnowledgeDB::findNodeFact(c.type);
        EXPECT_EQ(node != nullptr, c.node) << c.type;
        if (node) {
            // Both lookups must lead to the very same object; this compares addresses, not
            // contents.
            EXPECT_EQ(node, fact) << c.type;
        }
    }
    EXPECT_EQ(CompKnowledgeDB::findFact("no_such_type"), nullptr);
    EXPECT_EQ(CompKnowledgeDB::findNodeFact("no_such_type"), nullptr);
    // Names compare with case.
    EXPECT_EQ(CompKnowledgeDB::findFact("CAD_CLASS"), nullptr);
}

TEST(CompKnowledgeDB, ASecondRegistrationAddsAndReplacesNothing) {
    registerAllDiagramTypes();
    // Addresses are kept rather than field values: a registration that built an equal fact anew
    // and swapped it in would pass a comparison of contents but fails this one.
    std::map<std::string, const CompFact*> before;
    DictIter<String, CompFact> it = CompKnowledgeDB::instance->factIter();
    for (Assoc<String, CompFact>* entry = it.first(); entry; entry = it.next())
        before[entry->key.chars()] = entry->value;
    // Cad and ucd both define "note". If the cad registration took effect again here, the stored
    // note would change from "ucd" back to "cad", which the address comparison and the last check
    // would both notice.
    registerUcdFacts();
    registerCadFacts();
    registerAllDiagramTypes();
    std::map<std::string, const CompFact*> after;
    // The iterator is set up anew, since the first walk has already run to its end.
    it = CompKnowledgeDB::instance->factIter();
    for (Assoc<String, CompFact>* entry = it.first(); entry; entry = it.next())
        after[entry->key.chars()] = entry->value;
    EXPECT_EQ(after, before);
    // The count covers the whole shared database, so a test that adds facts of its own must do so
    // in a fresh process; one stray fact left behind would make this 80.
    EXPECT_EQ(after.size(), 79u);
    EXPECT_EQ(CompKnowledgeDB::findFact("note")->diagramType, "ucd");
}

TEST(CompKnowledgeDB, NodeFactsOfTheTables) {
    registerAllDiagramTypes();
    // Fields are filled by position. For "etd_object", 5, 3, 200, 0, 3 means size mode 5, width 3,
    // height 200, attach mode 0 and snap anchor 3. Labels are listed in sorted order, and an empty
    // list states that there are none.
    struct {
        const char* type;
        int kind;
        const char* partner;
        int sizeMode, width, height, attachMode, snapAnchor;
        std::vector<std::string> labels;
    } cases[] = {
        {"cad_class", 1, "", 2, 120, 120, 0, 1, {"attributes", "methods", "name"}},
        {"generalization", 2, "generalization_conn", 1, 20, 1, 0, 0, {"name"}},
        {"message_gen", 2, "message_gen_conn", 1, 20, 1, 0, 0, {}},
        {"etd_object", 1, "", 5, 3, 200, 0, 3, {"name_type"}},
        {"data_vertex", 3, "data_flow", 0, 1, 1, 1, 0, {}},
        {"state_action", 7, "", 0, 0, 0, 0, 0, {"action", "condition", "event", "send_clause"}},
        {"activity", 7, "", 0, 0, 0, 0, 0, {"name"}},
        {"link_attrib", 7, "", 0, 0, 0, 0, 0, {"name_type"}},
        {"hor_compl_trans",
         1,
         "",
         4,
         60,
         3,
         0,
         2,
         {"action", "condition", "editor_only", "event", "send_clause"}},
    };
    for (const auto& c : cases) {
        const NodeConoFact* fact = CompKnowledgeDB::findNodeFact(c.type);
        ASSERT_NE(fact, nullptr) << c.type;
        EXPECT_EQ(fact->type, c.type);
        EXPECT_EQ(fact->kind, c.kind) << c.type;
        EXPECT_EQ(fact->partnerType, c.partner) << c.type;
        EXPECT_EQ(fact->sizeMode, c.sizeMode) << c.type;
        EXPECT_EQ(fact->width, c.width) << c.type;
        EXPECT_EQ(fact->height, c.height) << c.type;
        EXPECT_EQ(fact->attachMode, c.attachMode) << c.type;
        EXPECT_EQ(fact->snapAnchor, c.snapAnchor) << c.type;
        // Whole key lists are compared, so a label too many fails just as a missing one does.
        EXPECT_EQ(sortedKeysOf(fact->labelFacts), c.labels) << c.type;
    }
}

TEST(CompKnowledgeDB, LabelsOfTheFlows) {
    registerDfdFacts();
    // The partner link runs both ways: "data_flow" names "data_vertex" here, and the node table
    // above has "data_vertex" naming "data_flow". The "result_flow" differs from the other three
    // in having no label.
    struct {
        const char* type;
        const char* partner;
        std::vector<std::string> labels;
    } cases[] = {
        {"data_flow", "data_vertex", {"name"}},
        {"update_flow", "update_vertex", {"name"}},
        {"ctrl_flow", "ctrl_vertex", {"name"}},
        {"result_flow", "result_vertex", {}},
    };
    for (const auto& c : cases) {
        const CompFact* fact = CompKnowledgeDB::findFact(c.type);
        ASSERT_NE(fact, nullptr) << c.type;
        EXPECT_EQ(fact->kind, 6) << c.type;
        EXPECT_EQ(fact->partnerType, c.partner) << c.type;
        EXPECT_EQ(sortedKeysOf(fact->labelFacts), c.labels) << c.type;
    }
}

TEST(CompKnowledgeDB, LabelAndItemFactsOfTheTables) {
    registerAllDiagramTypes();
    struct Item {
        const char* type;
        int scope;
        int auxCode;
    };
    // A label's name does not fix its facts, which belong to the component. "editor_only" has
    // alignments 1, 1 and onSegment 1 on "transition" but 0 throughout on "state", and "event" has
    // an "rs" item on "state_action" but none on "transition". Items must be listed in sorted
    // order.
    struct {
        const char* component;
        const char* label;
        int nameMode, hAlign, vAlign, onSegment;
        const char* syntaxName;
        std::vector<Item> items;
    } cases[] = {
        {"cad_class", "name", 1, 1, 1, 0, "K5_class_syntax", {{"cl", 0, 3}}},
        {"cad_class", "attributes", 0, 0, 0, 0, "", {}},
        {"generalization", "name", 1, 0, 2, 0, "K5_data_syntax", {{"de", 1, 2}}},
        {"etd_object", "name_type", 3, 1, 2, 0, "", {{"cl", 0, 3}, {"de", 2, 2}}},
        {"state_action", "event", 3, 1, 1, 0, "", {{"de", 2, 4}, {"pe", 3, 0}, {"rs", 1, 2}}},
        {"transition", "event", 3, 1, 1, 0, "", {{"de", 2, 4}, {"pe", 3, 0}}},
        {"data_flow", "name", 2, 1, 1, 1, "K5_data_syntax", {{"de", 1, 2}}},
        {"transition", "editor_only", 0, 1, 1, 1, "", {}},
        {"state", "editor_only", 0, 0, 0, 0, "", {}},
        {"constraint", "constraint", 0, 1, 1, 1, "", {}},
        {"nary_assoc_conn", "constraint", 0, 1, 1, 0, "", {}},
        {"use_case", "name", 1, 1, 1, 0, "K5_class_syntax", {{"cl", 0, 3}}},
        {"start_state", "name", 1, 2, 1, 0, "K5_state_syntax", {{"st", 3, 0}}},
        {"note", "note_text", 0, 0, 0, 0, "", {}},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.component) + " " + c.label;
        const CompFact* fact = CompKnowledgeDB::findFact(c.component);
        ASSERT_NE(fact, nullptr) << where;
        const LabelFact* label = fact->labelFacts.find(c.label);
        ASSERT_NE(label, nullptr) << where;
        EXPECT_EQ(label->type, c.label);
        EXPECT_EQ(label->nameMode, c.nameMode) << where;
        EXPECT_EQ(label->hAlign, c.hAlign) << where;
        EXPECT_EQ(label->vAlign, c.vAlign) << where;
        EXPECT_EQ(label->onSegment, c.onSegment) << where;
        EXPECT_EQ(label->syntaxName, c.syntaxName) << where;
        std::vector<std::string> itemTypes;
        for (const Item& expected : c.items) {
            itemTypes.push_back(expected.type);
            const ItemFact* item = label->itemFacts.find(expected.type);
            ASSERT_NE(item, nullptr) << where << " " << expected.type;
            EXPECT_EQ(item->type, expected.type);
            EXPECT_EQ(item->scope, expected.scope) << where << " " << expected.type;
            EXPECT_EQ(item->auxCode, expected.auxCode) << where << " " << expected.type;
        }
        // The loop proves that each expected item is present; this comparison proves that there
        // are no others. With no expected items the loop does nothing, and this line alone checks
        // that the label is empty.
        EXPECT_EQ(sortedKeysOf(label->itemFacts), itemTypes) << where;
    }
}

TEST(CompKnowledgeDB, TheWholeDatabaseMatchesTheTables) {
    registerAllDiagramTypes();
    // Binary mode keeps line ends untranslated, which a byte for byte comparison needs. The path
    // is joined at compile time from the source directory macro and the literal after it.
    std::ifstream golden(ZIDIRID_SOURCE_DIR "/tests/context/DiagramTypeFacts.golden",
                         std::ios::binary);
    ASSERT_TRUE(golden) << "the golden dump is missing";
    // The stream buffer iterator takes every character, blanks and newlines included, where
    // formatted reading would skip them.
    const std::string expected(std::istreambuf_iterator<char>(golden), {});
    EXPECT_EQ(dumpDatabase(), expected);
}

TEST(CompKnowledgeDB, LongNamesOfFacts) {
    registerAllDiagramTypes();
    const CompFact* cadClass = CompKnowledgeDB::findFact("cad_class");
    EXPECT_EQ(cadClass->longName(), "CD Class");
    EXPECT_EQ(CompKnowledgeDB::findFact("Vertex")->longName(), "");
    const LabelFact* name = cadClass->labelFacts.find("name");
    EXPECT_EQ(name->longName(), "Name");
    EXPECT_EQ(name->itemFacts.find("cl")->longName(), "Class");
    // The types share the buffers of the constants.
    EXPECT_EQ(cadClass->type.buffer(), componentTypes::cad_class.buffer());
    EXPECT_EQ(cadClass->diagramType.buffer(), fileTypes::cad.buffer());
}

TEST(CompKnowledgeDB, AReplacedFactStaysAlive) {
    // The replacement has to happen inside this scenario. Where both types are already registered,
    // the two calls would change nothing, and "old" and "replacement" would be the same fact. The
    // made-up fact added below would also upset the counts and the dump of other tests.
    expectInFreshProcess([] {
        std::string faults;
        registerCadFacts();
        CompFact* old = CompKnowledgeDB::findFact("note");
        registerUcdFacts();
        const CompFact* replacement = CompKnowledgeDB::findFact("note");
        noteUnless(faults, "replaced", replacement != old, true);
        // Read after the replacement: the sanitizer would see a freed fact.
        noteUnless(faults, "old note", old->diagramType, "cad");
        // The label is reached through the replaced fact, so its label dictionary must have stayed
        // intact too, not just its own fields.
        noteUnless(faults, "old note's label", old->labelFacts.find("note_text")->type,
                   "note_text");

        // A fact of a node kind that is no node fact is not answered as one.
        auto* plain = new CompFact;
        // Kind 1 is the kind of "cad_class", which is answered as a node fact. This object has the
        // same kind but not the class, so a lookup that cast on the kind alone would hand out a
        // wrong pointer.
        plain->type = "plain_node";
        plain->kind = 1;
        CompKnowledgeDB::instance->addFact(plain->type, plain);
        noteUnless(faults, "plain fact", CompKnowledgeDB::findFact("plain_node") == plain, true);
        noteUnless(faults, "as node fact", CompKnowledgeDB::findNodeFact("plain_node") == nullptr,
                   true);
        // Adding the stored fact again keeps it once.
        CompKnowledgeDB::instance->addFact(plain->type, plain);
        noteUnless(faults, "added again", CompKnowledgeDB::findFact("plain_node") == plain, true);
        return faults;
    });
}

// Loading asks for the same few types over and over; each answer must stay
// the fact of that very name, also among names alike at both ends, and a
// name asked for before its fact came must find the fact once it is there.
TEST(CompKnowledgeDB, EachTypeFindsItsOwnFactWhenAskedInTurn) {
    expectInFreshProcess([] {
        std::string faults;
        registerCadFacts();
        // "k_a_x" and "k_b_x" have the same length and the same two characters at each end, and
        // differ only in the middle. The other three vary the length, so neither length nor ends
        // are enough to tell the names apart.
        const char* const names[] = {"k_a_x", "k_b_x", "k_ab_x", "k_x", "x"};
        // This miss comes before the fact is added. If the lookup remembered the null answer past
        // addFact, the rounds below would fail for "k_b_x".
        noteUnless(faults, "before", CompKnowledgeDB::findFact("k_b_x") == nullptr, true);
        std::map<std::string, CompFact*> made;
        for (const char* name : names) {
            auto* fact = new CompFact;
            fact->type = name;
            CompKnowledgeDB::instance->addFact(fact->type, fact);
            made[name] = fact;
        }
        const CompFact* cadClass = CompKnowledgeDB::findFact("cad_class");
        noteUnless(faults, "cad_class found", cadClass != nullptr, true);
        // The first round asks for each name after its fact came, the later two repeat the
        // questions. Asking for "cad_class" in between means that no name is asked for twice
        // running.
        for (int round = 0; round < 3; ++round)
            for (const char* name : names) {
                noteUnless(faults, name, CompKnowledgeDB::findFact(name) == made[name], true);
                // The String is built afresh for each lookup, so the match must rest on the text
                // and not on being given the same object.
                noteUnless(faults, "cad_class", CompKnowledgeDB::findFact(String("cad_class")) == cadClass, true);
            }
        // This name was never added, yet has the length and ends of "k_a_x"; it must still miss
        // after all the successful lookups.
        noteUnless(faults, "missing", CompKnowledgeDB::findFact("k_c_x") == nullptr, true);
        return faults;
    });
}

TEST(CompFact, ReplacedLabelAndItemFactsLiveAsLongAsTheirOwner) {
    // The sanitizer's leak check and use-after-free check decide this one.
    auto* fact = new NodeConoFact;
    auto* first = new LabelFact;
    first->type = "name";
    auto* firstItem = new ItemFact;
    firstItem->type = "cl";
    first->addItemFact(firstItem);
    auto* secondItem = new ItemFact;
    secondItem->type = "cl";
    secondItem->scope = 0;
    // This replaces firstItem under the key "cl", and the next call adds the stored item once
    // more. Neither may free an item: firstItem is read below, and secondItem must still be the
    // one found.
    first->addItemFact(secondItem);
    first->addItemFact(secondItem);
    fact->addLabelFact(first);
    auto* second = new LabelFact;
    second->type = "name";
    fact->addLabelFact(second);

    EXPECT_EQ(fact->labelFacts.find("name"), second);
    EXPECT_EQ(first->itemFacts.find("cl"), secondItem);
    // The replaced item is out of the dictionary although it is still alive, so replaced facts do
    // not appear in lookups or walks.
    EXPECT_EQ(first->itemFacts.count(), 1u);
    // Nothing set this scope, so 3 is the default; secondItem was given 0, which tells the two
    // apart.
    EXPECT_EQ(firstItem->scope, 3);
    EXPECT_EQ(first->type, "name");
    // Defaults of the facts that nothing set.
    EXPECT_EQ(second->nameMode, 0);
    EXPECT_EQ(second->hAlign, 1);
    EXPECT_EQ(second->vAlign, 1);
    EXPECT_EQ(second->onSegment, 0);
    EXPECT_EQ(fact->sizeMode, 0);
    EXPECT_EQ(fact->attachMode, 0);
    EXPECT_EQ(fact->snapAnchor, 0);
    // This one delete must release both labels and both items, replaced ones included. Deleting
    // any of them separately would free it twice, and the checks above have to come first because
    // they read through these pointers.
    delete fact;
}

} // namespace
