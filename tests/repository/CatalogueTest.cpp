// The class catalogue: every repository interface with its proxy bases, in
// declaration order and with their virtual marks, typed from the interface
// catalogue and the structure-level interfaces; checked against the
// descriptions the code is generated from and against the generated proxies.
#include "tests/repository/RepositoryTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "orb/ObjectCache.h"
#include "repository/Corporate.h"
#include "repository/CustomFileVersion.h"
#include "repository/ExternalFileVersion.h"
#include "repository/Model.h"
#include "repository/SecurityLevel.h"
#include "repository/Version.h"
#include "repository/Versionable.h"
#include "repository/CustomLevel.h"
#include "repository/CustomLevelVersion.h"
#include "repository/ItemFinder.h"
#include "repository/RepositoryObject.h"
#include "repository/FileSelector.h"
#include "repository/ItemSelector.h"
#include "repository/ItemProperties.h"
#include "repository/MergeLinkList.h"

namespace {

// Compares one table of interfaces with two sources. The first test parses the description files
// into a map keyed by interface name and takes each row's interface out of it, so that a surplus
// on either side shows. The second looks up each row's binding at run time, makes a proxy through
// its factory and asks that proxy for every base in the row. Both split the bases column with
// basesOf, so its text has to match the descriptions' base lines, virtual marks included. The
// static assertions at the end check at compile time which bases are shared.
struct Entry {
    // The key of both tests: the map key among the descriptions, the name the binding is found by,
    // and the class name of the identifier the proxy is made for.
    const char* name;
    // Proxy bases in declaration order, "virtual " before a shared one; empty
    // for a root.
    const char* bases;
    // Remote operations besides the image request.
    int operations;
    // Those of them whose stubs are virtual members of the proxy.
    int virtualStubs;
};

// Rows may stand in any order, since each is looked up by name, but a name may occur once: the
// first test erases what it has matched and a second row would find nothing. The Diagram row, for
// example, asks for two plain bases in that order, three op lines of which one has a virtual stub,
// and a descriptor with four operations.
const Entry catalogue[] = {
    {"Cell", "MatrixComponent", 0, 0},
    {"CompItemRef", "DiagramPart", 0, 0},
    {"CompLabel", "DiagramPart", 1, 0},
    {"Component", "DiagramPart", 1, 0},
    {"ConnectedNode", "GraphComponent", 0, 0},
    {"Connector", "Component", 1, 0},
    {"Controlled", "PropertyObject", 6, 4},
    {"ControlledClass", "Controlled", 0, 0},
    {"ControlledList", "ControlledObject", 3, 1},
    {"ControlledObject", "Controlled", 1, 0},
    {"CustomFile", "Versionable", 1, 0},
    {"CustomFileList", "ControlledList", 1, 1},
    {"CustomFileVersion", "RemoteFile, Version", 4, 1},
    {"CustomFileVersionList", "VersionList", 1, 1},
    {"CustomLevel", "virtual ControlledObject", 3, 2},
    {"CustomLevelVersion", "virtual ControlledObject", 17, 13},
    {"Diagram", "FileVersion, ItemKeeper", 3, 1},
    {"DiagramPart", "PropertyObject", 0, 0},
    {"ExternalFileVersion", "FileVersion, RemoteFile", 4, 0},
    {"ExternalLink", "ControlledObject", 2, 2},
    {"ExternalLinkList", "ControlledList", 1, 1},
    {"File", "Versionable", 6, 1},
    {"FileList", "ControlledList", 2, 2},
    {"FilePropertyReference", "PropertyReference", 3, 0},
    {"FileSelector", "", 2, 0},
    {"FileVersion", "Version", 5, 1},
    {"FileVersionList", "VersionList", 1, 1},
    {"Graph", "Diagram", 5, 0},
    {"GraphComponent", "Component", 3, 0},
    {"Group", "Versionable", 5, 1},
    {"GroupFileLink", "RepositoryObject", 0, 0},
    {"GroupFileSelector", "FileSelector, RepositoryObject", 0, 0},
    {"GroupFilter", "RepositoryObject", 3, 0},
    {"GroupGroupLink", "RepositoryObject", 0, 0},
    {"GroupItemSelector", "ItemSelector, RepositoryObject", 0, 0},
    {"GroupList", "ControlledList", 1, 0},
    {"GroupVersion", "Version", 47, 1},
    {"GroupVersionList", "VersionList", 0, 0},
    {"Item", "RepositoryObject", 5, 1},
    {"ItemFinder", "", 8, 4},
    {"ItemKeeper", "ItemFinder", 15, 1},
    {"ItemProperties", "", 12, 7},
    {"ItemPropertyReference", "PropertyReference", 3, 0},
    {"ItemSelector", "", 1, 0},
    {"LevelCustomFileLink", "ControlledObject", 0, 0},
    {"LevelCustomFileLinkList", "ControlledList", 4, 3},
    {"LinkList", "ControlledList", 0, 0},
    {"LinkObject", "ControlledObject", 1, 1},
    {"Matrix", "Diagram", 4, 0},
    {"MatrixComponent", "Component", 0, 0},
    {"MergeLink", "PropertyObject", 2, 0},
    {"MergeLinkList", "", 3, 1},
    {"Node", "GraphComponent", 0, 0},
    {"PropertyItemRef", "RepositoryObject", 1, 0},
    {"PropertyObject", "RepositoryObject", 9, 2},
    {"PropertyReference", "ControlledObject", 2, 0},
    {"PropertyReferenceList", "ControlledList", 1, 0},
    {"PropertyReferenceStore", "PropertyObject", 0, 0},
    {"PropertyValue", "RepositoryObject", 2, 1},
    {"RepositoryObject", "", 5, 5},
    {"Role", "PropertyObject", 3, 3},
    {"RoleRight", "RepositoryObject", 4, 4},
    {"Row", "MatrixComponent", 1, 0},
    {"SecurityLevel", "virtual ControlledObject", 9, 5},
    {"Segment", "GraphComponent", 0, 0},
    {"User", "PropertyObject", 3, 3},
    {"UserRoleLink", "PropertyObject", 2, 1},
    {"Version", "virtual ControlledObject", 12, 9},
    {"Versionable", "virtual ControlledObject", 1, 0},
    {"VersionList", "ControlledList", 1, 0},
    {"WorkItem", "PropertyObject", 3, 0},
    // The structure levels.
    {"Corporate", "CustomLevel, CustomLevelVersion, SecurityLevel", 22, 11},
    {"Project", "CustomLevel, CustomLevelVersion, SecurityLevel", 28, 16},
    {"Config", "CustomLevel, Versionable", 2, 0},
    {"Phase", "CustomLevel, Versionable", 10, 7},
    {"System", "CustomLevel, Versionable", 14, 8},
    {"ConfigVersion", "CustomLevelVersion, Version", 26, 16},
    {"PhaseVersion", "CustomLevelVersion, ItemFinder, Version", 29, 17},
    {"SystemVersion", "CustomLevelVersion, ItemKeeper, Version", 70, 38},
    {"SavedGroupVersion", "ControlledObject, ItemKeeper", 5, 0},
    {"Model", "virtual ControlledObject", 7, 2},
    {"ProjectList", "ControlledList", 1, 1},
    {"ConfigList", "ControlledList", 1, 1},
    {"PhaseList", "ControlledList", 3, 3},
    {"SystemList", "ControlledList", 2, 2},
    {"SystemCorporateLinkList", "ControlledList", 4, 0},
    {"SystemFileReferenceList", "ControlledList", 2, 0},
    {"ModelList", "ControlledList", 1, 1},
    {"ConfigVersionList", "VersionList", 1, 1},
    {"PhaseVersionList", "VersionList", 1, 1},
    {"SystemVersionList", "VersionList", 1, 1},
    {"ConfigPhaseLink", "LinkObject", 0, 0},
    {"PhaseSystemLink", "LinkObject", 0, 0},
    {"SystemFileLink", "LinkObject", 0, 0},
    {"SystemGroupLink", "LinkObject", 0, 0},
    {"ConfigPhaseLinkList", "LinkList", 5, 3},
    {"PhaseSystemLinkList", "LinkList", 5, 4},
    {"SystemFileLinkList", "LinkList", 5, 4},
    {"SystemGroupLinkList", "LinkList", 4, 3},
    {"SystemCorporateLink", "ControlledObject", 0, 0},
    {"SystemFileReference", "ControlledObject", 4, 1},
    {"CorporateGroup", "ControlledObject", 3, 2},
    {"CorporateGroupVersion", "ControlledObject", 4, 1},
    {"SavedGroup", "ControlledObject", 2, 0},
    {"SavedGroupFileLink", "RepositoryObject", 0, 0},
};

// Splits at the commas and keeps the virtual mark: "FileVersion, ItemKeeper" gives "FileVersion"
// and "ItemKeeper". The empty string of a root gives an empty vector, because the first getline
// already finds nothing.
std::vector<std::string> basesOf(const Entry& e) {
    std::vector<std::string> out;
    std::stringstream in(e.bases);
    std::string item;
    while (std::getline(in, item, ',')) {
        // The blank after a comma has to go, or the second and later names would equal neither a
        // description's base nor a binding's name.
        item.erase(0, item.find_first_not_of(' '));
        out.push_back(item);
    }
    return out;
}

// Searching backwards from position 0 tests the prefix alone; 8 is the length of "virtual " with
// its blank. "virtual ControlledObject" becomes "ControlledObject", a name without the mark comes
// back as it is.
std::string plainName(const std::string& base) {
    return base.rfind("virtual ", 0) == 0 ? base.substr(8) : base;
}

// What the description files say of an interface, read as plain text.
struct Described {
    // In the order of the base lines and with their virtual marks, so that the vector can be
    // compared directly with what basesOf gives.
    std::vector<std::string> bases;
    int operations = 0;
    int virtualStubs = 0;
};

// An op line's stub is virtual unless a flag says otherwise or the name ends
// in "Stub".
bool virtualStub(const std::string& rest) {
    // The first character of the rest is skipped, and the count is one less to make up for it:
    // with the parenthesis at position 5, the four characters 1 to 4 are the name.
    const std::string name = rest.substr(1, rest.find('(') - 1);
    // The length test keeps the subtraction from going below zero. It also means that an operation
    // called just "Stub" is not caught here and is judged by its flags.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "Stub") == 0)
        return false;
    // Reading starts behind the arrow, so that nothing in the parameter list can be taken for a
    // flag.
    std::stringstream flags(rest.substr(rest.find("->") + 2));
    std::string flag;
    flags >> flag; // the result
    while (flags >> flag)
        if (flag == "plain" || flag == "nostub" || flag == "records")
            return false;
    // Flags other than the three tested do not matter; a line with a result and no flag ends up
    // here too.
    return true;
}

// Reads each file line by line with two pieces of state: the interface being described, empty
// between interfaces, and the depth of nested blocks in it. Bases and operations count at depth 0
// alone, so equal words inside a block are passed over.
std::map<std::string, Described> describedInterfaces() {
    std::map<std::string, Described> out;
    namespace fs = std::filesystem;
    // The iterator gives the files in no fixed order, which is harmless as results are kept by
    // name. The macro has to be a string literal, since it is joined to the path at compile time.
    for (const auto& file : fs::directory_iterator(ZIDIRID_SOURCE_DIR "/repository/interfaces")) {
        std::ifstream in(file.path());
        // Declared per file, so an interface left open at the end of one file cannot take in lines
        // of the next.
        std::string line, current;
        int depth = 0; // enum blocks inside an interface
        while (std::getline(in, line)) {
            std::stringstream words(line);
            std::string first, rest;
            words >> first;
            std::getline(words, rest);
            // Leading blanks would otherwise become part of interface and base names and break the
            // comparison. For a line of one word the rest is empty and stays so.
            rest.erase(0, rest.find_first_not_of(' '));
            if (first == "interface") {
                current = rest;
                EXPECT_EQ(out.count(current), 0u) << current << " described twice";
                // Naming the entry creates it with zero counts, so an interface with neither bases
                // nor operations is still found by the test.
                out[current];
            } else if (current.empty()) {
                // Between interfaces every line but an "interface" one is skipped, a stray "end"
                // included.
                continue;
            } else if (first == "enum" || first == "tcl" ||
                       (first == "method" && rest.find("->") == std::string::npos)) {
                // These blocks close with an "end" of their own. Were they not counted, that "end"
                // would close the interface and the operations after it would be lost. A method
                // line with an arrow is complete in itself and opens nothing.
                ++depth;
            } else if (first == "base" && depth == 0) {
                out[current].bases.push_back(rest);
            } else if (first == "op" && depth == 0) {
                ++out[current].operations;
                // The bool adds 0 or 1.
                out[current].virtualStubs += virtualStub(rest);
            } else if (first == "end") {
                // An "end" closes the innermost block first; at depth 0 it closes the interface.
                if (depth > 0)
                    --depth;
                else
                    current.clear();
            }
        }
    }
    return out;
}

using Catalogue = RepositoryTest;

// Works in both directions: a row without a description stops the test, a description without a
// row is reported at the end.
TEST_F(Catalogue, TheDescriptionsHoldEveryInterfaceWithItsBases) {
    auto described = describedInterfaces();
    // Catches a row removed together with its description, which the comparison below could not
    // notice. The number has to change whenever a row is added or removed.
    EXPECT_EQ(std::size(catalogue), 105u);
    for (const Entry& e : catalogue) {
        auto found = described.find(e.name);
        // Fatal, because the iterator is dereferenced next.
        ASSERT_NE(found, described.end()) << e.name;
        EXPECT_EQ(found->second.bases, basesOf(e)) << e.name;
        EXPECT_EQ(found->second.operations, e.operations) << e.name;
        EXPECT_EQ(found->second.virtualStubs, e.virtualStubs) << e.name;
        // What remains in the map after the loop is what no row has claimed.
        described.erase(found);
    }
    for (const auto& [name, unused] : described)
        ADD_FAILURE() << name << " is described but not in the catalogue";
}

// Needs no server: proxies are made from identifiers and asked about their types, and no image is
// read.
TEST_F(Catalogue, EveryProxyIsRegisteredAndIsEachOfItsBases) {
    for (const Entry& e : catalogue) {
        SCOPED_TRACE(e.name);
        BindingDef* binding = findBinding(e.name);
        ASSERT_NE(binding, nullptr);
        const InterfaceDescriptor& d = *binding->descriptor;
        EXPECT_STREQ(d.name, e.name);
        EXPECT_STREQ(d.className, e.name);
        // One more than the row says, for the image request at index 0: CompLabel with one
        // operation has a count of 2. Fatal, as the next line reads the first element.
        ASSERT_EQ(d.operationCount, e.operations + 1);
        EXPECT_STREQ(d.operations[0].signature, "_packObject()");

        OBID id = makeId(e.name, 1);
        ORB_proxy* proxy = binding->factory(id);
        ASSERT_NE(proxy, nullptr);
        // The factory makes the proxy without fetching its image, yet the proxy must already be in
        // the cache when it returns.
        EXPECT_EQ(proxy->state(), ORB_proxy::notLoaded);
        EXPECT_EQ(proxy->typeInfo(), *binding->proxyType);
        EXPECT_EQ(findCachedProxy(id), proxy);
        // isA gives the address of the part asked for, so for the broker part it has to be the
        // very pointer the factory returned.
        EXPECT_EQ(proxy->isA(typeid(ORB_proxy)), static_cast<void*>(proxy));
        EXPECT_NE(proxy->isA(*binding->proxyType), nullptr);
        for (const std::string& base : basesOf(e)) {
            // A base needs a binding even when it has no row itself, as with RemoteFile.
            BindingDef* b = findBinding(plainName(base).c_str());
            ASSERT_NE(b, nullptr) << base;
            EXPECT_NE(proxy->isA(*b->proxyType), nullptr) << base;
        }
        // The factory's result carries no reference, so taking one and giving it back drops the
        // last. The pointer must not be used after this; the check that follows goes by the
        // identifier.
        proxy->reference();
        proxy->release();
        EXPECT_EQ(findCachedProxy(id), nullptr);
    }
}

// The virtual marks: a shared base cannot be cast down from, a plain one can.
static_assert(!downcastable<ControlledObject_proxy, Version_proxy>);
// A static_cast down from a virtual base does not compile, and that is what these assertions rely
// on. The six classes are the rows marked "virtual ControlledObject"; Corporate, with three of
// them as bases, would otherwise hold three controlled objects.
static_assert(!downcastable<ControlledObject_proxy, Versionable_proxy>);
static_assert(!downcastable<ControlledObject_proxy, CustomLevel_proxy>);
static_assert(!downcastable<ControlledObject_proxy, CustomLevelVersion_proxy>);
static_assert(!downcastable<ControlledObject_proxy, SecurityLevel_proxy>);
static_assert(!downcastable<ControlledObject_proxy, Model_proxy>);
// The mark concerns a single step of the hierarchy: a custom file version can be reached from
// Version by a cast, although Version itself shares its controlled object.
static_assert(downcastable<Version_proxy, CustomFileVersion_proxy>);
static_assert(downcastable<RemoteFile_proxy, CustomFileVersion_proxy>);
static_assert(downcastable<RemoteFile_proxy, ExternalFileVersion_proxy>);
static_assert(downcastable<CustomLevel_proxy, Corporate_proxy>);
// Every root shares the one broker part.
static_assert(!downcastable<ORB_proxy, RepositoryObject_proxy>);
// With the line before, these cover the six rows without bases. GroupItemSelector shows the need:
// it joins two roots, ItemSelector and RepositoryObject, and must still have one identity.
static_assert(!downcastable<ORB_proxy, ItemFinder_proxy>);
static_assert(!downcastable<ORB_proxy, FileSelector_proxy>);
static_assert(!downcastable<ORB_proxy, ItemSelector_proxy>);
static_assert(!downcastable<ORB_proxy, ItemProperties_proxy>);
static_assert(!downcastable<ORB_proxy, MergeLinkList_proxy>);

} // namespace
