// The generated Tcl classes of the repository interfaces: their
// registration (superclasses, order, once per interpreter), the constructor
// and the two worked examples, Cell (cached references and a float) and the
// option overload find of ConfigPhaseLinkList, against the in-process
// connection; and the enumeration converters over Controlled::Action.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "repository/Cell.h"
#include "repository/tcl/Cell_tcl.h"
#include "repository/tcl/Controlled_tcl.h"
#include "repository/tcl/RepositoryClasses.h"
#include "script/TclClass.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;

// Joins an interpreter that knows the repository classes with a server whose answers a test queues
// in advance. The calls the server records let a test tell a cached read from one that went out.
class RepositoryClasses : public OrbTclFixture<RepositoryTest> {
protected:
    // The base comes first because the classes are registered in the interpreter it provides.
    void SetUp() override {
        OrbTclFixture<RepositoryTest>::SetUp();
        registerRepositoryClasses();
        serve(server);
    }
    static std::string text(const OBID& id) { return id.text().chars(); }
    // The command name is built from the id's text alone, without the class, so wrapping one
    // object as two classes leads to the same name.
    static std::string nameOf(const OBID& id) { return std::string("@").append(text(id)).append("&"); }
    // Compares just the end of the recorded call: operation, interface and arguments. An index
    // past the last call gives false instead of reading beyond the vector.
    bool sent(size_t k, uint32_t op, const char* interface, const Bytes& arguments) const {
        return k < server.calls.size() &&
               endsWith(recordBody(server.calls[k]), callTail(op, interface, arguments));
    }
    void answerImage(const Bytes& image) { server.then(answerOk(resultBytes(xdrOpaque(image)))); }

    ScriptedServer server;
};

// The superclasses of every class, as their classes declare them.
const std::map<std::string, std::vector<std::string>>& superclassTable() {
    static const std::map<std::string, std::vector<std::string>> table = [] {
        // Classes are grouped by their whole list of direct superclasses, and the order in the
        // list counts, since it is later compared as a vector. Diagram, for example, must have
        // FileVersion before ItemKeeper. A class with a different list needs another row.
        const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> rows = {
            {{"TclORB_Object"},
             {"RepositoryObject", "ItemFinder", "ItemProperties", "FileSelector", "ItemSelector",
              "MergeLinkList"}},
            {{"RepositoryObject"},
             {"RoleRight", "PropertyValue", "PropertyItemRef", "Item", "PropertyObject",
              "GroupGroupLink", "GroupFileLink", "GroupFilter", "SavedGroupFileLink"}},
            {{"PropertyObject"},
             {"Role", "User", "UserRoleLink", "WorkItem", "DiagramPart", "Controlled", "MergeLink"}},
            {{"Controlled"}, {"ControlledClass", "ControlledObject"}},
            {{"ControlledObject"},
             {"SecurityLevel", "CustomLevel", "Versionable", "Version", "CustomLevelVersion", "Model",
              "SystemCorporateLink", "LinkObject", "LevelCustomFileLink", "SystemFileReference",
              "PropertyReference", "ExternalLink", "ControlledList", "CorporateGroup",
              "CorporateGroupVersion", "SavedGroup"}},
            {{"ControlledList"},
             {"ProjectList", "ModelList", "ConfigList", "PhaseList", "SystemList", "FileList",
              "CustomFileList", "SystemCorporateLinkList", "LinkList", "LevelCustomFileLinkList",
              "SystemFileReferenceList", "PropertyReferenceList", "ExternalLinkList", "VersionList",
              "GroupList"}},
            {{"VersionList"},
             {"ConfigVersionList", "PhaseVersionList", "SystemVersionList", "FileVersionList",
              "CustomFileVersionList", "GroupVersionList"}},
            {{"LinkObject"}, {"ConfigPhaseLink", "PhaseSystemLink", "SystemFileLink", "SystemGroupLink"}},
            {{"LinkList"},
             {"ConfigPhaseLinkList", "PhaseSystemLinkList", "SystemFileLinkList", "SystemGroupLinkList"}},
            {{"Versionable"}, {"File", "CustomFile", "Group"}},
            {{"Version"}, {"FileVersion", "GroupVersion"}},
            {{"FileVersion"}, {"ExternalFileVersion"}},
            {{"PropertyReference"}, {"ItemPropertyReference", "FilePropertyReference"}},
            {{"ItemFinder"}, {"ItemKeeper"}},
            {{"DiagramPart"}, {"CompItemRef", "CompLabel", "Component"}},
            {{"Component"}, {"Connector", "MatrixComponent", "GraphComponent"}},
            {{"GraphComponent"}, {"Segment", "ConnectedNode", "Node"}},
            {{"MatrixComponent"}, {"Row", "Cell"}},
            {{"Diagram"}, {"Graph", "Matrix"}},
            {{"FileVersion", "ItemKeeper"}, {"Diagram"}},
            {{"RemoteFile", "Version"}, {"CustomFileVersion"}},
            {{"FileSelector", "RepositoryObject"}, {"GroupFileSelector"}},
            {{"ItemSelector", "RepositoryObject"}, {"GroupItemSelector"}},
            {{"ControlledObject", "ItemKeeper"}, {"SavedGroupVersion"}},
            {{"CustomLevel", "CustomLevelVersion", "SecurityLevel"}, {"Corporate", "Project"}},
            {{"CustomLevel", "Versionable"}, {"Config", "Phase", "System"}},
            {{"CustomLevelVersion", "Version"}, {"ConfigVersion"}},
            {{"CustomLevelVersion", "ItemFinder", "Version"}, {"PhaseVersion"}},
            {{"CustomLevelVersion", "ItemKeeper", "Version"}, {"SystemVersion"}},
        };
        std::map<std::string, std::vector<std::string>> t;
        // Turns the rows round into one entry per class: the LinkObject row yields ConfigPhaseLink
        // with {LinkObject} and three more like it. A class named in two rows would keep the later
        // list.
        for (const auto& [supers, classes] : rows)
            for (const auto& c : classes)
                t[c] = supers;
        return t;
    }();
    return table;
}

std::vector<std::string> superNames(const TclClass* cls) {
    std::vector<std::string> names;
    for (int i = 0; i < cls->supers().count(); ++i)
        names.push_back(cls->supers()[i]->name());
    return names;
}

// Walks the table in registration order and collects the names seen so far, so a superclass must
// already be in the set when its class comes up. Cell passes only if MatrixComponent came before
// it.
TEST_F(RepositoryClasses, EveryClassWithItsSuperclassesRegisteredBeforeIt) {
    ASSERT_EQ(superclassTable().size(), size_t(wrapperClassCount));
    // These two serve as superclasses but are not in the table of wrappers, so they count as
    // present from the start.
    std::set<std::string> before = {"TclORB_Object", "RemoteFile"};
    for (int i = 0; i < wrapperClassCount; ++i) {
        TclClass* cls = wrapperClassTable[i];
        ASSERT_NE(cls, nullptr) << i;
        const std::string name = cls->name();
        SCOPED_TRACE(name);
        ASSERT_EQ(superclassTable().count(name), 1u);
        EXPECT_EQ(superNames(cls), superclassTable().at(name));
        for (const auto& s : superclassTable().at(name))
            EXPECT_EQ(before.count(s), 1u) << s << " comes later";
        // insert reports false in second for a name already there. With no name twice, each one
        // known to the map and the sizes equal, no class of the map can be absent from the table.
        EXPECT_TRUE(before.insert(name).second) << "twice";
        EXPECT_EQ(TclClass::find(name.c_str(), false), cls);
    }
    EXPECT_TRUE(posted().empty());
}

TEST_F(RepositoryClasses, ASecondRegistrationChangesNothing) {
    // Each test has an interpreter of its own, and this one has every class.
    const std::vector<TclClass*> first(wrapperClassTable, wrapperClassTable + wrapperClassCount);
    registerRepositoryClasses();
    EXPECT_EQ(std::vector<TclClass*>(wrapperClassTable, wrapperClassTable + wrapperClassCount), first);
    EXPECT_EQ(Cell_tcl::tclClass(), TclClass::find("Cell", false));
}

TEST_F(RepositoryClasses, TheConstructorOfCell) {
    const OBID cell = makeId("Cell", 1);
    EXPECT_EQ(ok("Cell new " + text(cell)), nameOf(cell));
    // A wrong number of words gives 210023. Junk gives 113001 together with 120015, the text of a
    // nil id 113001 alone. The id of a Row gives 210037, since a Row is a MatrixComponent but not
    // a Cell.
    struct Case {
        std::string words;
        std::vector<int> numbers;
    } cases[] = {
        {"", {210023}},
        {"a b", {210023}},
        {"junk", {113001, 120015}},
        {text(OBID()), {113001}},
        {text(makeId("Row", 2)), {210037}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(fails("Cell new " + c.words), c.numbers);
    }
    EXPECT_FALSE(commandExists(nameOf(makeId("Row", 2))));
    // An object that has a wrapper already: that wrapper, nothing replaced.
    EXPECT_EQ(ok("MatrixComponent new " + text(makeId("Cell", 3))), nameOf(makeId("Cell", 3)));
    EXPECT_EQ(ok("Cell new " + text(makeId("Cell", 3))), nameOf(makeId("Cell", 3)));
    // The name does not tell the class, so objType has to: the wrapper keeps the class of the
    // first new, and the later Cell new has not made it more specific.
    EXPECT_EQ(ok(nameOf(makeId("Cell", 3)) + " objType"), "MatrixComponent");
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(RepositoryClasses, TheCachedMethodsOfCell) {
    const OBID diagram = makeId("Matrix", 9), row = makeId("Row", 2), next = makeId("Cell", 4);
    const std::string cell = ok("Cell new " + text(makeId("Cell", 1)));
    // Queued before the first read because creating the command sends nothing: the image is
    // fetched when width first needs it. The ids after the width are row, previous and next, with
    // previous left nil.
    answerImage(cellImage("C1", diagram, 12.5f, row, OBID(), next));
    EXPECT_EQ(ok(cell + " width"), "12.5");
    EXPECT_EQ(ok(cell + " width"), "12.5");
    ASSERT_EQ(server.calls.size(), 1u) << "the second read sends nothing";
    const std::string rowName = ok(cell + " row");
    EXPECT_EQ(ok(rowName + " ORB_class"), "Row");
    EXPECT_EQ(ok(rowName + " objType"), "Row");
    // A nil reference comes back as the name that ORB::nil gives, not as an empty string, so a
    // script can go on to call isNil on it.
    EXPECT_EQ(ok(cell + " previous"), ok("ORB::nil"));
    EXPECT_EQ(ok("[" + cell + " previous] isNil"), "1");
    EXPECT_EQ(ok(cell + " next"), nameOf(next));
    EXPECT_EQ(fails(cell + " width x"), std::vector<int>{210023});

    const std::string tenth = ok("Cell new " + text(makeId("Cell", 5)));
    answerImage(cellImage("C2", diagram, 0.1f, OBID(), OBID(), OBID()));
    // With 17 digits, 0.1f widened to a double would print as 0.10000000149011612. The result 0.1
    // shows that the text is made at the precision of a float, whatever tcl_precision says.
    ok("set tcl_precision 17");
    EXPECT_EQ(ok(tenth + " width"), "0.1");
    EXPECT_EQ(ok(tenth + " row"), ok("ORB::nil"));
    EXPECT_EQ(fails("[ORB::nil] width"), std::vector<int>{210021});
    EXPECT_EQ(server.calls.size(), 2u);
}

TEST_F(RepositoryClasses, ACachedReadOfADestroyedCellSendsNothing) {
    const OBID id = makeId("Cell", 1);
    const std::string cell = ok("Cell new " + text(id));
    // The C++ handle and the Tcl command share the proxy of this id, so a mark set here is seen by
    // the command. It is looked at before a load is tried: the cell has no image yet, and still
    // nothing goes out.
    Cell(id).proxy()->markDestroyed();
    EXPECT_EQ(fails(cell + " width"), std::vector<int>{120064});
    EXPECT_NE(errorTriples()[0][2].find(text(id)), std::string::npos);
    EXPECT_TRUE(server.calls.empty());
}

// A first word with a dash picks the overload, and two plain words mean the search by name and
// type. The overloads go out as the operations 3, 4 and 5, and a phase argument travels as the id
// behind its command name.
TEST_F(RepositoryClasses, TheOptionOverloadFindOfConfigPhaseLinkList) {
    const std::string list = ok("ConfigPhaseLinkList new " + text(makeId("ConfigPhaseLinkList", 1)));
    const OBID phase = makeId("Phase", 2), phaseVersion = makeId("PhaseVersion", 3);
    const std::string phaseName = ok("Phase new " + text(phase));
    const std::string versionName = ok("PhaseVersion new " + text(phaseVersion));
    const std::string cellName = ok("Cell new " + text(makeId("Cell", 4)));
    // Two kinds of wrong argument are told apart: a name with no object behind it gives 210036, an
    // object of another class 210037, whether that is a Cell or a List.
    struct Case {
        std::string words;
        int op; // 0: nothing sent
        Bytes arguments;
        std::vector<int> numbers;
    } cases[] = {
        {"n t", 5, xdrString("n") + xdrString("t"), {}},
        {"-byPhase " + phaseName, 4, xdrId(phase), {}},
        {"-byPhaseVersion " + versionName, 3, xdrId(phaseVersion), {}},
        {"n", 0, {}, {210023, 113006}},
        {"-byPhase", 0, {}, {210023, 113006}},
        {"-x a b", 0, {}, {113005}},
        {"-byPhase " + cellName, 0, {}, {210037}},
        {"-byPhase nosuch", 0, {}, {210036}},
        {"-byPhase [List new]", 0, {}, {210037}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const size_t before = server.calls.size();
        if (c.op != 0) {
            // An answer is queued just for a case that sends; one queued for a refused case would
            // be left over and taken by the next call.
            server.then(answerOk(resultBytes(xdrId(makeId("ConfigPhaseLink", 7)) + xdrOpaque({}))));
            EXPECT_EQ(ok(list + " find " + c.words), nameOf(makeId("ConfigPhaseLink", 7)));
            ASSERT_EQ(server.calls.size(), before + 1);
            EXPECT_TRUE(sent(before, c.op, "ConfigPhaseLinkList", c.arguments));
        } else {
            EXPECT_EQ(fails(list + " find " + c.words), c.numbers);
            EXPECT_EQ(server.calls.size(), before);
        }
    }
    fails(list + " find -byPhase");
    const auto triples = errorTriples();
    ASSERT_EQ(triples.size(), 2u);
    // The usage lists the overloads in the order of their operations 3, 4 and 5. The 18 spaces put
    // PhaseType right under String, since "  find [-byName] (" is 18 characters long.
    EXPECT_TRUE(triples[1][2].ends_with("\n  find -byPhaseVersion (PhaseVersion version)\n"
                                        "  find -byPhase (Phase phase)\n"
                                        "  find [-byName] (String name,\n" +
                                        std::string(18, ' ') + "PhaseType type)\n"))
        << triples[1][2];
    fails(list + " find -x a b");
    EXPECT_NE(errorTriples()[0][2].find("-byPhaseVersion, -byPhase, -byName"), std::string::npos);
    fails(list + " find -byPhase " + cellName);
    EXPECT_NE(errorTriples()[0][2].find("Phase"), std::string::npos);
}

TEST_F(RepositoryClasses, HandlesFromNames) {
    Cell handle;
    // The result 0 means success, here with a nil handle because nil was named. A failure returns
    // 1 and posts an error, so a caller has to test the result and not isNil.
    EXPECT_EQ(Cell_tcl::handleFromName(ok("ORB::nil").c_str(), handle), 0);
    EXPECT_TRUE(handle.isNil());
    const std::string row = ok("Row new " + text(makeId("Row", 2)));
    EXPECT_EQ(Cell_tcl::handleFromName(row.c_str(), handle), 1);
    EXPECT_EQ(numbers(), std::vector<int>{210037});
    EXPECT_NE(textOf(0).find("Row"), std::string::npos);
    handler.clear();
    EXPECT_EQ(Cell_tcl::handleFromName("nosuch", handle), 1);
    EXPECT_EQ(numbers(), std::vector<int>{210036});
}

// Action names stand for bits that are combined: createAction is 2 and readAction 8, so both
// together give 10. A text with just a blank is a list without names and gives 0, while the empty
// text is refused.
TEST_F(RepositoryClasses, TheConvertersOfControlledAction) {
    struct Case {
        const char* text;
        int value; // -1: fails
        std::vector<int> numbers;
    } cases[] = {
        {"createAction readAction", 10, {}},
        {"createAction", 2, {}},
        {" ", 0, {}},
        {"", -1, {113002}},
        {"bogus", -1, {113002}},
        {"{a b", -1, {113002, 210048}},
    };
    const std::string names =
        "noAction, firstAction, controlAction, createAction, destroyAction, readAction, "
        "modifyAction, insertAction, removeAction, freezeAction, unfreezeAction, "
        "modifyStatusAction, lastAction";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        handler.clear();
        // No case expects -7, so a conversion that reported success without storing a value would
        // show.
        int value = -7;
        EXPECT_EQ(Controlled_tcl::actionFromName(c.text, value), c.value < 0 ? 1 : 0);
        if (c.value >= 0) {
            EXPECT_EQ(value, c.value);
        }
        std::vector<int> got = numbers();
        // numbers() runs from the oldest error to the newest, while the table puts the newest
        // first. For "{a b" the unclosed brace is reported as 210048, and the converter then adds
        // 113002.
        std::reverse(got.begin(), got.end());
        EXPECT_EQ(got, c.numbers);
        if (!c.numbers.empty()) {
            EXPECT_NE(textOf(handler.count() - 1).find(names), std::string::npos);
            EXPECT_NE(textOf(handler.count() - 1).find("Controlled::Action"), std::string::npos);
        }
    }
    // The last case of the loop leaves its errors behind, and the check of numbers() below expects
    // a single one.
    handler.clear();
    EXPECT_STREQ(Controlled_tcl::actionName(1), "firstAction");
    EXPECT_STREQ(Controlled_tcl::actionName(512), "modifyStatusAction");
    // The way back takes one value at a time: 3 is 1 and 2 together and has no name of its own, so
    // the result is a null pointer, which a caller must test before using it as text.
    EXPECT_EQ(Controlled_tcl::actionName(3), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{113003});
}

} // namespace
