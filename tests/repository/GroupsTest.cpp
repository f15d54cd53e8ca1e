// Groups, group versions, filters, links and selectors: the handles their
// calls and those of property references refuse, the bytes and indexes their
// calls go out with and what a failed call leaves, the snapshot that stands in
// for its local work, their images, and the calls on the fixture
// repository's group.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/File.h"
#include "repository/FilePropertyReference.h"
#include "repository/FileVersion.h"
#include "repository/Group.h"
#include "repository/GroupFileLink.h"
#include "repository/GroupFileSelector.h"
#include "repository/GroupFilter.h"
#include "repository/GroupGroupLink.h"
#include "repository/GroupItemSelector.h"
#include "repository/GroupList.h"
#include "repository/GroupVersion.h"
#include "repository/GroupVersionList.h"
#include "repository/Phase.h"
#include "repository/Project.h"
#include "repository/PropertyReference.h"
#include "repository/RepositoryObject.h"
#include "repository/SavedGroup.h"
#include "repository/SavedGroupVersion.h"
#include "repository/System.h"
#include "repository/SystemGroupLink.h"
#include "repository/SystemVersion.h"
#include "repository/WorkItem.h"

namespace {

using namespace diagramImages;
using Groups = CaseTables;

// The ids in this document take distinct counters within a test, so an argument or handle that
// ends up in the wrong place shows as a different id. These two stay at namespace scope because
// several tests share them, and lambdas can use them without a capture.
const OBID systemVersion = makeId("SystemVersion", 60);
const OBID context = makeId("ConfigVersion", 61);

// Each row leaves one handle nil and gives every other argument a usable value, so the refusal can
// only come from that handle. The lambda turns the failure value of its call into true: an empty
// list, zero seconds, -1 or a nil handle. The last column is the name of the parameter that was
// left nil.
TEST_F(Groups, ANilHandleIsRefusedBeforeAnythingIsSent) {
    const PropertyReference reference(makeId("PropertyReference", 5));
    const FilePropertyReference fileReference(makeId("FilePropertyReference", 6));
    const Group group(makeId("Group", 1));
    const GroupFilter filter(makeId("GroupFilter", 2));
    const GroupVersion version(makeId("GroupVersion", 3));
    // Not nil, so that the selectorEngine row gets past its first argument and is refused for the
    // context.
    const SystemVersion sv(systemVersion);
    const NilCase cases[] = {
        {"referredProperties",
         [&] { return reference->referredProperties(ConfigVersion()).count == 0; }, "ctx"},
        {"referredUpdateTime",
         [&] { return reference->referredUpdateTime(ConfigVersion()).seconds() == 0; }, "ctx"},
        {"status of a file reference",
         [&] {
             // The status passed in is an ordinary value; the nil context alone makes the call
             // return -1.
             return fileReference->status(FilePropertyReference::fixed, ConfigVersion()) == -1;
         },
         "ctx"},
        {"fixate", [&] { return fileReference->fixate(FileVersion()) == -1; }, "version"},
        {"groupVersions of a configuration",
         [&] { return group->groupVersions(Config()).count == 0; }, "config"},
        {"selectedVersion", [&] { return group->selectedVersion(ConfigVersion()).isNil(); },
         "configVersion"},
        {"match of a file version", [&] { return filter->match(FileVersion()) == -1; }, "version"},
        {"match of a group version", [&] { return filter->match(GroupVersion()) == -1; },
         "version"},
        {"match of a work item", [&] { return filter->match(WorkItem()) == -1; }, "workItem"},
        {"findExplicitFileVersion",
         [&] {
             // The file has a real id while the system version is nil, the reverse of the
             // selectorEngine row, where the second argument is the nil one.
             return version->findExplicitFileVersion(SystemVersion(), File(makeId("File", 4)))
                 .isNil();
         },
         "systemVersion"},
        {"removeFilter", [&] { return version->removeFilter(GroupFilter()) == -1; }, "filter"},
        {"copy", [&] { return version->copy(GroupVersion()) == -1; }, "other"},
        {"selectorEngine without a context",
         [&] { return version->selectorEngine(sv, ConfigVersion()).count == 0; }, "context"},
    };
    // The server has to be in place before the first row runs, since the check at the end relies
    // on it having seen whatever was sent.
    ScriptedServer server;
    serve(server);
    for (const NilCase& c : cases)
        expectRefused(c);
    // One check covers the whole table. If it fails, some row sent a call, but the message does
    // not say which row.
    EXPECT_TRUE(server.calls.empty());
}

// A reference in a reply, with the empty image behind it.
Bytes reference(const char* className, uint32_t counter) {
    // The id comes first and an opaque of length zero follows, so the reply names an object
    // without bringing its attributes. List replies put a count word in front of this.
    return xdrId(makeId(className, counter)) + xdrOpaque({});
}

// Being at namespace scope, this can be used in table lambdas that capture nothing. The rows that
// need [&] are those that use ids local to the test.
const auto groupVersionOf = [](const OBID& id) { return GroupVersion(id); };

// Checks one row per call that takes arguments, overloads included. Overloads share a name, so the
// index and the signature tell them apart: removeFileSelector is 38 with a string and 39 with a
// selector.
TEST_F(Groups, GroupVersionCallsGoOutAsDeclared) {
    const OBID fileSelector = makeId("GroupFileSelector", 62);
    const OBID itemSelector = makeId("GroupItemSelector", 63);
    const OBID other = makeId("GroupVersion", 64);
    const OBID file = makeId("File", 65);
    const OBID group = makeId("Group", 66);
    // The calls that take a system version send it first, so their expected arguments start with
    // these bytes.
    const Bytes sv = xdrId(systemVersion);
    // The order is name, type, property name, property pattern. addFilter and findFilter both send
    // these four strings after the word for the filter type.
    const Bytes patterns =
        xdrString("Ord*") + xdrString("cad") + xdrString("status") + xdrString("draft");
    const char* const addFilter =
        "addFilter(GroupFilter::GroupFilterType const & filterType, String const & "
        "namePattern, String const & typePattern, String const & propName, String "
        "const & propPattern)";
    const char* const findFilter =
        "findFilter(GroupFilter::GroupFilterType const & filterType, String const & "
        "namePattern, String const & typePattern, String const & propName, String "
        "const & propPattern)";
    // The columns are the case name, the target's class, the call, the reply, the result on
    // success and on failure, the index, the interface, the argument bytes and the signature.
    // Calls that return a status give 0 or -1, and calls that return a handle give 1 or 0 through
    // nilIsZero. The freeze row is the one whose interface differs from the class: its target is a
    // GroupVersion, but the call goes out under Version.
    const CallCase cases[] = {
        {"removeFileSelector by item type: one string", "GroupVersion",
         [](const OBID& id) { return groupVersionOf(id)->removeFileSelector("t"); }, words({0}), 0,
         -1, 38, "GroupVersion", xdrString("t"), "removeFileSelector(ItemType const & itemType)"},
        {"removeFileSelector by selector: one reference", "GroupVersion",
         [&](const OBID& id) {
             // Passing a selector handle picks the other overload, so the arguments are one id in
             // place of a string and the index moves from 38 to 39.
             return groupVersionOf(id)->removeFileSelector(GroupFileSelector(fileSelector));
         },
         words({0}), 0, -1, 39, "GroupVersion", xdrId(fileSelector),
         "removeFileSelector(GroupFileSelector const & selector)"},
        {"removeItemSelector by types: two strings", "GroupVersion",
         [](const OBID& id) { return groupVersionOf(id)->removeItemSelector("f", "i"); },
         words({0}), 0, -1, 43, "GroupVersion", xdrString("f") + xdrString("i"),
         "removeItemSelector(FileType const & fileType, ItemType const & itemType)"},
        {"removeItemSelector by selector", "GroupVersion",
         [&](const OBID& id) {
             // Index 44 takes a single selector id, where index 43 takes the file type and the
             // item type as two strings.
             return groupVersionOf(id)->removeItemSelector(GroupItemSelector(itemSelector));
         },
         words({0}), 0, -1, 44, "GroupVersion", xdrId(itemSelector),
         "removeItemSelector(GroupItemSelector const & selector)"},
        {"addFilter: the type as an int, then the four patterns", "GroupVersion",
         [](const OBID& id) {
             // GroupFilter::file goes out as the word 1, ahead of the patterns. nilIsZero makes
             // the returned handle comparable as a number: 1 for the filter in the reply, 0 after
             // a failed call.
             return nilIsZero(groupVersionOf(id)->addFilter(GroupFilter::file, "Ord*", "cad",
                                                            "status", "draft"));
         },
         reference("GroupFilter", 67), 1, 0, 30, "GroupVersion", words({1}) + patterns, addFilter},
        {"findFilter sends undef like any other type", "GroupVersion",
         [](const OBID& id) {
             // undef goes out as the word 3. It is neither refused nor replaced, so a search for
             // filters of that type is an ordinary call.
             return nilIsZero(groupVersionOf(id)->findFilter(GroupFilter::undef, "Ord*", "cad",
                                                             "status", "draft"));
         },
         reference("GroupFilter", 68), 1, 0, 32, "GroupVersion", words({3}) + patterns, findFilter},
        {"addFileSelector without file types: a zero count", "GroupVersion",
         [](const OBID& id) {
             // After the string for the item type come two words: 2 for decompFiles and 0 for the
             // number of file types. An empty sequence is therefore sent as its count with no
             // strings behind it, and is not left out.
             return nilIsZero(groupVersionOf(id)->addFileSelector("it", Item::decompFiles,
                                                                  ORB_Sequence<String>()));
         },
         reference("GroupFileSelector", 69), 1, 0, 36, "GroupVersion",
         xdrString("it") + words({0x00000002, 0}),
         "addFileSelector(ItemType const & itemType, Item::DecompositionFlags decompFlags, "
         "ORB_Sequence<String> "
         "const & fileTypes)"},
        {"addItemSelector", "GroupVersion",
         [](const OBID& id) {
             // dontCare goes out as the word 1 after the file type and the item type. The order of
             // the two strings matters, as both are plain strings on the wire and a swap would
             // still be readable.
             return nilIsZero(
                 groupVersionOf(id)->addItemSelector("cad", "class", ItemSelector::dontCare));
         },
         reference("GroupItemSelector", 70), 1, 0, 40, "GroupVersion",
         xdrString("cad") + xdrString("class") + words({1}),
         "addItemSelector(FileType const & fileType, ItemType const & itemType, "
         "ItemSelector::QualifiedType "
         "qualType)"},
        {"copy", "GroupVersion",
         [&](const OBID& id) { return groupVersionOf(id)->copy(GroupVersion(other)); }, words({0}),
         0, -1, 11, "GroupVersion", xdrId(other), "copy(GroupVersion const & other)"},
        {"findExplicitSubgroupVersion by group", "GroupVersion",
         [&](const OBID& id) {
             // The arguments are two ids, the system version's and then the group's. The overload
             // below replaces the second id with a string and uses index 15 instead of 14.
             return nilIsZero(groupVersionOf(id)->findExplicitSubgroupVersion(
                 SystemVersion(systemVersion), Group(group)));
         },
         reference("GroupVersion", 71), 1, 0, 14, "GroupVersion", sv + xdrId(group),
         "findExplicitSubgroupVersion(SystemVersion const & systemVersion, Group const & group)"},
        {"findExplicitSubgroupVersion by name", "GroupVersion",
         [](const OBID& id) {
             // The string literal selects the overload by name.
             return nilIsZero(groupVersionOf(id)->findExplicitSubgroupVersion(
                 SystemVersion(systemVersion), "Sub"));
         },
         reference("GroupVersion", 72), 1, 0, 15, "GroupVersion", sv + xdrString("Sub"),
         "findExplicitSubgroupVersion(SystemVersion const & systemVersion, String const & name)"},
        {"findExplicitFileVersion by file", "GroupVersion",
         [&](const OBID& id) {
             // Index 21 identifies the file by its id; index 22 below needs two strings for the
             // same purpose, the name and the file type.
             return nilIsZero(groupVersionOf(id)->findExplicitFileVersion(
                 SystemVersion(systemVersion), File(file)));
         },
         reference("FileVersion", 73), 1, 0, 21, "GroupVersion", sv + xdrId(file),
         "findExplicitFileVersion(SystemVersion const & systemVersion, File const & file)"},
        {"findExplicitFileVersion by name and type", "GroupVersion",
         [](const OBID& id) {
             // The name goes before the type, so the expected bytes are the system version,
             // "Orders" and "cad".
             return nilIsZero(groupVersionOf(id)->findExplicitFileVersion(
                 SystemVersion(systemVersion), "Orders", "cad"));
         },
         reference("FileVersion", 74), 1, 0, 22, "GroupVersion",
         sv + xdrString("Orders") + xdrString("cad"),
         "findExplicitFileVersion(SystemVersion const & systemVersion, String const & name, "
         "FileType const & "
         "type)"},
        {"the remote snapshot", "GroupVersion",
         [](const OBID& id) {
             // This is the call that does go to the server, with the system version, the context
             // and the comment in that order. The tests of snapshot() below expect no call at all
             // for the arguments they use.
             return nilIsZero(groupVersionOf(id)->snapshotStub(SystemVersion(systemVersion),
                                                               ConfigVersion(context), "c"));
         },
         reference("SavedGroupVersion", 75), 1, 0, 47, "GroupVersion",
         sv + xdrId(context) + xdrString("c"),
         "snapshotStub(SystemVersion const & systemVersion, ConfigVersion const & context, String "
         "const & "
         "comment)"},
        {"a version's freeze keeps its own interface", "GroupVersion",
         [](const OBID& id) { return groupVersionOf(id)->freeze("done"); }, words({0}), 0, -1, 4,
         "Version", xdrString("done"), "freeze(String const & comments)"},
    };
    // Each row gets a number of its own, counted from 1 again in each test that runs such a table.
    uint32_t n = 1;
    for (const CallCase& c : cases)
        expectCall(c, n++);
}

// A list operation of a group version: one element comes back when the call
// succeeds, none when it fails.
struct ListCase {
    // Serves both as the name of the case and as the signature that the call is expected to carry.
    const char* signature;
    // An index counts within one interface. Here 4 is explicitSubgroups, while 4 under Version in
    // the table above is freeze, so the index means nothing without the interface name.
    uint32_t index;
    // The class of the one reference in the reply. It has to match the element type of the list
    // that the call returns.
    const char* elementClass;
    // Takes the plain proxy so that a row can be a generic lambda, and returns the length of the
    // list, which is what the success and failure columns compare.
    std::function<int(GroupVersion_proxy*)> call;
    // The expected argument bytes, empty for a call without parameters.
    Bytes arguments;
};

// Turns each row into a CallCase and runs it through the same check as the calls above. The rows
// are in index order; many of the gaps belong to calls of the test above, such as 11 for copy and
// 30 for addFilter.
TEST_F(Groups, EveryListOfAGroupVersionIsEmptyWhenTheCallFails) {
    const SystemVersion sv(systemVersion);
    const ConfigVersion ctx(context);
    const Bytes svBytes = xdrId(systemVersion);
    // Rows whose call takes a system version expect its id as arguments. The two selector engine
    // rows add the context's id behind it: both send the same bytes and differ in index, 45 and
    // 46, and in signature.
    const ListCase cases[] = {
        {"derivedGroupVersions()",
         1,
         "GroupVersion",
         [](auto* p) { return p->derivedGroupVersions().count; },
         {}},
        {"explicitFiles()", 2, "File", [](auto* p) { return p->explicitFiles().count; }, {}},
        {"fileLinks()", 3, "GroupFileLink", [](auto* p) { return p->fileLinks().count; }, {}},
        {"explicitSubgroups()",
         4,
         "Group",
         [](auto* p) { return p->explicitSubgroups().count; },
         {}},
        {"subgroupLinks()",
         5,
         "GroupGroupLink",
         [](auto* p) { return p->subgroupLinks().count; },
         {}},
        {"filters()", 6, "GroupFilter", [](auto* p) { return p->filters().count; }, {}},
        {"systemVersions()",
         7,
         "SystemVersion",
         [](auto* p) { return p->systemVersions().count; },
         {}},
        {"systemVersionLinks()",
         8,
         "SystemGroupLink",
         [](auto* p) { return p->systemVersionLinks().count; },
         {}},
        {"fileSelectors()",
         9,
         "GroupFileSelector",
         [](auto* p) { return p->fileSelectors().count; },
         {}},
        {"itemSelectors()",
         10,
         "GroupItemSelector",
         [](auto* p) { return p->itemSelectors().count; },
         {}},
        {"subgroupVersions(SystemVersion const & systemVersion)", 16, "GroupVersion",
         [&](auto* p) { return p->subgroupVersions(sv).count; }, svBytes},
        {"explicitSubgroupVersions(SystemVersion const & systemVersion)", 17, "GroupVersion",
         [&](auto* p) { return p->explicitSubgroupVersions(sv).count; }, svBytes},
        {"filterSubgroupVersions(SystemVersion const & systemVersion)", 18, "GroupVersion",
         [&](auto* p) { return p->filterSubgroupVersions(sv).count; }, svBytes},
        {"fileVersions(SystemVersion const & systemVersion)", 23, "FileVersion",
         [&](auto* p) { return p->fileVersions(sv).count; }, svBytes},
        {"explicitFileVersions(SystemVersion const & systemVersion)", 24, "FileVersion",
         [&](auto* p) { return p->explicitFileVersions(sv).count; }, svBytes},
        {"filterFileVersions(SystemVersion const & systemVersion)", 25, "FileVersion",
         [&](auto* p) { return p->filterFileVersions(sv).count; }, svBytes},
        {"subgroupFileVersions(SystemVersion const & systemVersion)", 26, "FileVersion",
         [&](auto* p) { return p->subgroupFileVersions(sv).count; }, svBytes},
        {"items(SystemVersion const & systemVersion)", 27, "WorkItem",
         [&](auto* p) { return p->items(sv).count; }, svBytes},
        {"filterItems(SystemVersion const & systemVersion)", 28, "WorkItem",
         [&](auto* p) { return p->filterItems(sv).count; }, svBytes},
        {"subgroupItems(SystemVersion const & systemVersion)", 29, "WorkItem",
         [&](auto* p) { return p->subgroupItems(sv).count; }, svBytes},
        {"subgroupFilters()",
         33,
         "GroupFilter",
         [](auto* p) { return p->subgroupFilters().count; },
         {}},
        {"fileFilters()", 34, "GroupFilter", [](auto* p) { return p->fileFilters().count; }, {}},
        {"itemFilters()", 35, "GroupFilter", [](auto* p) { return p->itemFilters().count; }, {}},
        {"findItemSelectors(FileType const & fileType)", 41, "GroupItemSelector",
         [](auto* p) { return p->findItemSelectors("cad").count; }, xdrString("cad")},
        {"selectorEngine(SystemVersion const & systemVersion, ConfigVersion const & context)", 45,
         "File", [&](auto* p) { return p->selectorEngine(sv, ctx).count; },
         svBytes + xdrId(context)},
        {"localSelectorEngine(SystemVersion const & systemVersion, ConfigVersion const & context)",
         46, "File", [&](auto* p) { return p->localSelectorEngine(sv, ctx).count; },
         svBytes + xdrId(context)},
    };
    uint32_t n = 1;
    for (const ListCase& l : cases) {
        // The reply is a count of 1 and one reference, hence the results 1 on success and 0 on
        // failure. The lambda holds l by reference, which is fine because c does not outlive this
        // pass of the loop. The temporary handle lives until the end of the full expression, so
        // the proxy stays valid while l.call runs.
        const CallCase c{l.signature,
                         "GroupVersion",
                         [&](const OBID& id) { return l.call(GroupVersion(id).proxy()); },
                         words({1}) + reference(l.elementClass, 90),
                         1,
                         0,
                         l.index,
                         "GroupVersion",
                         l.arguments,
                         l.signature};
        expectCall(c, n++);
    }
}

// Derived proxies that take over the virtual members: calls through the
// generated proxy reach them.
struct CopyingGroupVersion : GroupVersion_proxy {
    // 7 is neither of the results 0 and -1 that the table above expects from copy, so it can only
    // have come from here.
    int copy(const GroupVersion&) override { return 7; }
};

// Overriding one overload hides the overload without parameters in this struct. Calls made through
// a Group handle are not affected, since they are looked up in the base class.
struct ListingGroup : Group_proxy {
    ORB_Sequence<GroupVersion> groupVersions(const Config&) override {
        ORB_Sequence<GroupVersion> one;
        // The sequence starts out empty, and at(0, 1) makes room for the element before it is
        // assigned; the test relies on the count being 1 afterwards.
        one.at(0, 1) = GroupVersion(makeId("GroupVersion", 1));
        return one;
    }
};

// The handles have the ordinary types GroupVersion and Group, so the calls reach the overrides
// only if the members are virtual. The arguments are not nil, which keeps the checks for nil
// handles out of the picture.
TEST_F(Groups, CopyAndTheVersionsOfAConfigurationAreVirtual) {
    ScriptedServer server;
    serve(server);
    const GroupVersion version(new CopyingGroupVersion);
    EXPECT_EQ(version->copy(GroupVersion(makeId("GroupVersion", 2))), 7);
    const Group group(new ListingGroup);
    EXPECT_EQ(group->groupVersions(Config(makeId("Config", 3))).count, 1);
    // If the generated bodies had run in place of the overrides, their calls would have been
    // recorded here.
    EXPECT_TRUE(server.calls.empty());
}

// --- The snapshot -----------------------------------------------------------------

TEST_F(Groups, TheSnapshotRefusesWhatItsRemoteHalfWouldAndOtherwiseReportsItCannot) {
    ScriptedServer server;
    serve(server);
    GroupVersion version(makeId("GroupVersion", 1));
    // The version gets a text and is marked loaded by hand, so it counts as loaded without any
    // image having been read from the server.
    version.proxy()->text = "Invoices 1";
    version.proxy()->setState(ORB_proxy::loaded);
    // The fields named systemVersion and context hide the ids of the same names inside this struct
    // only. In the table below, those names mean the ids again.
    struct SnapshotCase {
        const char* name;
        SystemVersion systemVersion;
        ConfigVersion context;
        // The number of the one message that the row must post.
        int number;
        // The parameter's name with its quotation marks, as it has to appear in the message text.
        const char* named;
    };
    // The row with both handles nil fixes the order of the checks: the system version is looked at
    // first, and the refusal ends there with one message, not two.
    const SnapshotCase cases[] = {
        {"no system version", SystemVersion(), ConfigVersion(context), 120039, "\"systemVersion\""},
        {"neither", SystemVersion(), ConfigVersion(), 120039, "\"systemVersion\""},
        {"no context", SystemVersion(systemVersion), ConfigVersion(), 120039, "\"context\""},
    };
    for (const SnapshotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The check below compares the complete list of messages, so those of the previous row
        // have to go first; otherwise the second row would find two.
        handler.clear();
        EXPECT_TRUE(version->snapshot(c.systemVersion, c.context, "for the release").isNil());
        // Has to be an ASSERT, because textOf(0) below needs a first message to read. A failure
        // here ends the whole test, and the remaining rows do not run.
        ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, c.number}}));
        EXPECT_NE(textOf(0).find(c.named), std::string::npos) << textOf(0);
    }
    // No row got as far as the remote call that snapshotStub makes.
    EXPECT_TRUE(server.calls.empty());
}

// Six different ids, one for each handle of a group version. With the same id used twice, two
// handles read in the wrong order could go unnoticed.
const OBID baseVersionId = makeId("GroupVersion", 40);
const OBID groupId = makeId("Group", 41);
const OBID systemId = makeId("System", 42);
const OBID phaseId = makeId("Phase", 43);
const OBID projectId = makeId("Project", 44);
const OBID configId = makeId("Config", 45);

// Every section of a group version: the version's, then its own.
Bytes groupVersionImage(const std::string& text, bool own = true) {
    // The group's id appears twice: once for the version's sections and once as the second field
    // of the section of its own. With own set to false the image ends after the version's
    // sections, which is how a reply without the last section is made.
    return versionSections(text, groupId) +
           (own ? section("GroupVersion", xdrId(baseVersionId) + xdrId(groupId) + xdrId(systemId) +
                                              xdrId(phaseId) + xdrId(projectId) + xdrId(configId))
                : Bytes());
}

// --- Images ---------------------------------------------------------------------

const OBID groupVersionId = makeId("GroupVersion", 46);
// A second group, different from groupId, so a test can tell a group that was there before from
// one read out of the image.
const OBID member = makeId("Group", 47);

Bytes repositoryObjectSection(const std::string& text) {
    // The text is followed by a nil id, so these images leave that handle empty.
    return section("RepositoryObject", xdrString(text) + nilId);
}

Bytes groupListImage(const Bytes& groups) {
    // The caller supplies the bytes of the list itself, count included, so it can pass a list that
    // is empty or cut short. The system and the project follow in the same section whatever it
    // passes.
    return controlledObjectSections("groups") +
           section("ControlledList", words({0}) + nilId + words({0})) +
           section("GroupList", groups + xdrId(systemId) + xdrId(projectId));
}

// The type is passed as ready-made bytes and comes before everything else in the section. The case
// with an unreadable type does not use this helper: it writes a section of three bytes, one short
// of the four that a word takes, so reading stops at the first field and the old type has to
// remain.
Bytes filterSection(const Bytes& filterType) {
    return section("GroupFilter", filterType + xdrString("Ord*") + xdrString("cad") +
                                      xdrString("status") + xdrString("draft") +
                                      xdrId(groupVersionId) + xdrId(projectId));
}

// Each of the six handles of a group version, in field order.
std::vector<const ORB_proxy*> handlesOf(GroupVersion_proxy* p) {
    // The order is the same as in groupVersionImage, so the ids collected from here can be
    // compared with the image field by field. The pointers are borrowed and hold only as long as
    // the proxy keeps its handles.
    return {p->baseGroupVersion.proxy(), p->group.proxy(), p->system.proxy(), p->phase.proxy(),
            p->project.proxy(),          p->config.proxy()};
}

// Takes the base proxy so that it fits both places in the image table: it runs before the image is
// read in the first row and after it in the second.
void expectNilHandles(ORB_proxy* proxy) {
    for (const ORB_proxy* h : handlesOf(as<GroupVersion_proxy>(proxy)))
        EXPECT_EQ(h, nullptr);
}

void markGroups(ORB_proxy* p) {
    // Puts one known group into the list before the image is read. Afterwards an empty list shows
    // that the image replaced the contents, and a list that still holds member shows that they
    // were kept.
    as<GroupList_proxy>(p)->groups.at(0, 1) = Group(member);
}

TEST_F(Groups, Images) {
    // A count word of 2 and two ids of 32 bytes each, 68 bytes in all.
    const Bytes twoGroups = words({2}) + xdrId(groupId) + xdrId(member);
    // The columns are the name, the class, the image, the state expected afterwards, the messages
    // expected, a step before reading and a check after it. The group list that breaks off is cut
    // at 4 + 32 + 10 = 46 of its 68 bytes: the count and the first id are whole, and 10 bytes
    // remain of the second.
    const ImageCase cases[] = {
        {"a new group version holds nil handles until its image is read",
         "GroupVersion",
         groupVersionImage("Invoices 1"),
         ORB_proxy::loaded,
         {},
         expectNilHandles,
         [](ORB_proxy* proxy) {
             std::vector<OBID> ids;
             for (const ORB_proxy* h : handlesOf(as<GroupVersion_proxy>(proxy))) {
                 // Guards the obid() call on the next line. Inside a lambda, ASSERT leaves just
                 // the lambda, so the other rows still run.
                 ASSERT_NE(h, nullptr);
                 ids.push_back(h->obid());
             }
             // Compares all six at once, which also catches handles that were filled in the wrong
             // order.
             EXPECT_EQ(ids, (std::vector<OBID>{baseVersionId, groupId, systemId, phaseId, projectId,
                                               configId}));
         }},
        {"a group version without its own section keeps them",
         "GroupVersion",
         groupVersionImage("Invoices 1", false),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         expectNilHandles,
         "GroupVersion"},
        {"a filter with its seven fields",
         "GroupFilter",
         repositoryObjectSection("files") + filterSection(words({GroupFilter::undef})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             GroupFilter_proxy* p = as<GroupFilter_proxy>(proxy);
             // undef is a type like the others when it is read too: the object ends up loaded and
             // no message is posted.
             EXPECT_EQ(p->filterType, GroupFilter::undef);
             EXPECT_STREQ(p->namePattern.chars(), "Ord*");
             EXPECT_STREQ(p->typePattern.chars(), "cad");
             EXPECT_STREQ(p->propName.chars(), "status");
             EXPECT_STREQ(p->propPattern.chars(), "draft");
             expectId(p->groupVersion.proxy(), groupVersionId);
             // The project is the last field of the section, so a correct id here shows that the
             // fields before it took up the right number of bytes.
             expectId(p->project.proxy(), projectId);
         }},
        {"a filter type that cannot be read keeps the old one",
         "GroupFilter",
         repositoryObjectSection("files") + section("GroupFilter", Bytes{0, 0, 0}),
         ORB_proxy::notLoaded,
         {120010},
         [](ORB_proxy* p) { as<GroupFilter_proxy>(p)->filterType = GroupFilter::item; },
         [](ORB_proxy* p) { EXPECT_EQ(as<GroupFilter_proxy>(p)->filterType, GroupFilter::item); }},
        {"a group list with a zero count has no groups",
         "GroupList",
         groupListImage(words({0})),
         ORB_proxy::loaded,
         {},
         markGroups,
         [](ORB_proxy* proxy) {
             GroupList_proxy* p = as<GroupList_proxy>(proxy);
             // markGroups had put one group in, so a count of 0 shows that reading replaces the
             // list and does not add to it.
             EXPECT_EQ(p->groups.count, 0);
             EXPECT_EQ(p->groups.first, nullptr);
             // The system comes directly after the list in the section, so it is right only if the
             // zero count was taken as the end of the list.
             expectId(p->system.proxy(), systemId);
         }},
        {"a group list whose references break off keeps its groups",
         "GroupList",
         groupListImage(Bytes(twoGroups.begin(), twoGroups.begin() + 4 + 32 + 10)),
         ORB_proxy::notLoaded,
         {120010},
         markGroups,
         [](ORB_proxy* proxy) {
             GroupList_proxy* p = as<GroupList_proxy>(proxy);
             ASSERT_EQ(p->groups.count, 1);
             // The group is the one from markGroups, not groupId, although groupId was complete in
             // the image. A list that fails partway must not leave its first elements behind.
             expectId(p->groups.at(0).proxy(), member);
         }},
        {"a file selector: the selector's section, the repository object's, its own",
         "GroupFileSelector",
         section("FileSelector", xdrString("class") + xdrString("cad std")) +
             repositoryObjectSection("class") +
             section("GroupFileSelector", xdrId(groupVersionId) + xdrId(projectId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             GroupFileSelector_proxy* p = as<GroupFileSelector_proxy>(proxy);
             EXPECT_STREQ(p->itemType.chars(), "class");
             // In an image the file types are one string with a space between them, unlike the
             // call addFileSelector, which sends them as a counted sequence.
             EXPECT_STREQ(p->fileTypes.chars(), "cad std");
             // The text comes from the repository object's section, which sits between the
             // selector's section and the last one.
             EXPECT_STREQ(p->text.chars(), "class");
             expectId(p->groupVersion.proxy(), groupVersionId);
         }},
        {"an item selector likewise",
         "GroupItemSelector",
         section("ItemSelector",
                 xdrString("cad") + xdrString("class") + words({ItemSelector::dontCare})) +
             repositoryObjectSection("cad") +
             section("GroupItemSelector", xdrId(groupVersionId) + xdrId(projectId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             GroupItemSelector_proxy* p = as<GroupItemSelector_proxy>(proxy);
             // The third field of the ItemSelector section, sent as a word after the two strings.
             EXPECT_EQ(p->qualified, ItemSelector::dontCare);
             EXPECT_STREQ(p->text.chars(), "cad");
             expectId(p->project.proxy(), projectId);
         }},
        {"a subgroup link",
         "GroupGroupLink",
         repositoryObjectSection("Sub") +
             section("GroupGroupLink",
                     xdrId(groupVersionId) + xdrId(member) + xdrId(systemId) + xdrId(projectId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The subgroup is the second of four ids in the section. Its id differs from the
             // other three, so a handle taken from a neighbouring field would be noticed.
             expectId(as<GroupGroupLink_proxy>(proxy)->subgroup.proxy(), member);
         }},
    };
    uint32_t n = 1;
    for (const ImageCase& c : cases)
        expectImage(c, n++);
}

// --- The fixture repository -----------------------------------------------------

const std::string groups = "Corp/Proj/Billing/groups";
const std::string invoices = groups + "/Invoices";
const std::string version1 = invoices + "/1";
// Ends in a slash, unlike the other paths, so a filter's name is appended directly.
const std::string filters = version1 + "/filters/";
const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";
const std::string billing = "Corp/Proj/Main/1/Analysis/Billing";

using GroupsAtThePeer = FixtureRepositoryPeer;

// Gives a number the same form as a list of paths, so one comparison serves all rows: a result of
// 0 becomes {"0"}.
std::vector<std::string> number(int n) {
    return {std::to_string(n)};
}

struct PeerCase {
    const char* name;
    // Makes the call; what came back, as fixture paths or as one value.
    std::function<std::vector<std::string>()> call;
    // Empty for a call that is expected to return an empty list.
    std::vector<std::string> answered;
    // Where the call went.
    std::string target;
    // The interface that declares the operation, which need not be the class of the target:
    // lockForWrite on a filter is expected under RepositoryObject.
    const char* interface;
    long op;
};

// Makes a handle from the id that the fixture repository has for a path. The caller chooses H, and
// it has to fit the object at that path.
template <class H> H at(const std::string& path) {
    return H(ORB_object(fixtureRepository::id(path)));
}

// Makes real calls to the fixture repository and compares both the answer and the record the peer
// keeps of the call. The interface has to be checked along with the operation, since operation 1
// occurs in this table under RepositoryObject, FileSelector, ItemSelector, GroupFilter, Group and
// GroupList.
TEST_F(GroupsAtThePeer, EachCallGoesToItsObjectUnderTheInterfaceThatDeclaresIt) {
    start();
    const GroupVersion version = at<GroupVersion>(version1);
    const Group group = at<Group>(invoices);
    const GroupFileSelector fileSelector = at<GroupFileSelector>(version1 + "/fileSelectors/class");
    const GroupItemSelector itemSelector = at<GroupItemSelector>(version1 + "/itemSelectors/cad");
    const WorkItem workItem = at<WorkItem>(orders + "/workItems/Customer");
    const FileVersion diagram = at<FileVersion>(orders);
    const SystemVersion sv = at<SystemVersion>(billing);
    const ConfigVersion main1 = at<ConfigVersion>("Corp/Proj/Main/1");
    const PeerCase cases[] = {
        {"lockForWrite on a filter",
         [] { return number(at<GroupFilter>(filters + "files")->lockForWrite("r")); },
         {"0"},
         filters + "files",
         "RepositoryObject",
         1},
        {"lockForWrite on a file selector",
         [&] { return number(fileSelector->lockForWrite("r")); },
         {"0"},
         version1 + "/fileSelectors/class",
         "RepositoryObject",
         1},
        {"the decomposition flags of a file selector",
         [&] { return std::vector<std::string>{fileSelector->decompFlags().chars()}; },
         {"decompFiles"},
         version1 + "/fileSelectors/class",
         "FileSelector",
         1},
        {"process of a file selector",
         [&] { return fixtureRepository::pathsOf(fileSelector->process(workItem, sv)); },
         {},
         version1 + "/fileSelectors/class",
         "FileSelector",
         2},
        {"process of an item selector",
         [&] { return fixtureRepository::pathsOf(itemSelector->process(diagram, main1)); },
         {},
         version1 + "/itemSelectors/cad",
         "ItemSelector",
         1},
        {"match of a file version",
         [&] { return number(at<GroupFilter>(filters + "files")->match(diagram)); },
         {"1"},
         filters + "files",
         "GroupFilter",
         1},
        {"match of a group version",
         [&] { return number(at<GroupFilter>(filters + "subgroups")->match(version)); },
         {"1"},
         filters + "subgroups",
         "GroupFilter",
         2},
        {"match of a work item",
         [&] { return number(at<GroupFilter>(filters + "items")->match(workItem)); },
         {"1"},
         filters + "items",
         "GroupFilter",
         3},
        {"the versions of the group",
         [&] { return fixtureRepository::pathsOf(group->groupVersions()); },
         {version1},
         invoices,
         "Group",
         1},
        {"the versions of the group in Main",
         [&] {
             // With a configuration the call is operation 3 of Group; without one, in the row
             // above, it is operation 1. Both find the same version here.
             return fixtureRepository::pathsOf(group->groupVersions(at<Config>("Corp/Proj/Main")));
         },
         {version1},
         invoices,
         "Group",
         3},
        {"the version selected in Main 1",
         [&] { return fixtureRepository::pathsOf(group->selectedVersion(main1)); },
         {version1},
         invoices,
         "Group",
         5},
        {"a group found by name",
         [] { return fixtureRepository::pathsOf(at<GroupList>(groups)->find("Invoices")); },
         {invoices},
         groups,
         "GroupList",
         1},
        {"the filters of the version",
         [&] { return fixtureRepository::pathsOf(version->filters()); },
         {filters + "subgroups", filters + "files", filters + "items", filters + "undef"},
         version1,
         "GroupVersion",
         6},
        {"a filter found by its five values",
         [&] {
             // All five values have to be given to single out the filter. They are those of the
             // filter at filters/files, and the path in the answer confirms it.
             return fixtureRepository::pathsOf(
                 version->findFilter(GroupFilter::file, "Ord*", "cad", "status", "draft"));
         },
         {filters + "files"},
         version1,
         "GroupVersion",
         32},
        {"freeze through a group version",
         [&] { return number(version->freeze("done")); },
         {"0"},
         version1,
         "Version",
         4},
    };
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one peer and its record keeps growing, so each row counts from where the
        // previous one stopped.
        const size_t before = repositoryCalls().size();
        EXPECT_EQ(c.call(), c.answered);
        EXPECT_TRUE(posted().empty());
        const auto calls = repositoryCalls();
        // Exactly one more call: a proxy that also fetched its attributes on the way would make it
        // two. As an ASSERT it also makes sure that back() has an entry to return.
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().text("target_path"), c.target);
        EXPECT_EQ(calls.back().text("interface"), c.interface);
        EXPECT_EQ(calls.back().number("op"), c.op);
    }
}

// Checks that the objects in a list reply arrive with their attributes, so that reading them needs
// no further call.
TEST_F(GroupsAtThePeer, TheDefinitionOfAVersionComesWithItsImages) {
    start();
    const GroupVersion version = at<GroupVersion>(version1);
    const ORB_Sequence<GroupFilter> found = version->filters();
    // The loop below reads four elements, so a shorter list has to end the test here.
    ASSERT_EQ(found.count, 4);
    struct Expected {
        GroupFilter::GroupFilterType type;
        const char* namePattern;
        const char* propPattern;
    };
    // The order is that of the reply, the same as in the row for filters() above: subgroups,
    // files, items, undef. The last filter has empty patterns.
    const Expected expected[] = {
        {GroupFilter::subgroup, "Inv*", ""},
        {GroupFilter::file, "Ord*", "draft"},
        {GroupFilter::item, "Cust*", "ann"},
        {GroupFilter::undef, "", ""},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GroupFilter_proxy* p = found.at(i).proxy();
        // The fields compared below mean something only once the image has been read, so an object
        // that is not loaded ends the test at this point.
        ASSERT_EQ(p->state(), ORB_proxy::loaded);
        EXPECT_EQ(p->filterType, expected[i].type);
        EXPECT_STREQ(p->namePattern.chars(), expected[i].namePattern);
        EXPECT_STREQ(p->propPattern.chars(), expected[i].propPattern);
        // Compares the proxies themselves and not their ids: the filter's handle has to lead to
        // the very object that version holds, not to a second one for the same id.
        EXPECT_EQ(p->groupVersion.proxy(), version.proxy());
    }
    const ORB_Sequence<GroupItemSelector> selectors = version->itemSelectors();
    ASSERT_EQ(selectors.count, 1);
    GroupItemSelector_proxy* s = selectors.at(0).proxy();
    EXPECT_STREQ(s->fileType.chars(), "cad");
    EXPECT_STREQ(s->itemType.chars(), "class");
    EXPECT_EQ(s->qualified, ItemSelector::dontCare);
    EXPECT_STREQ(s->text.chars(), "cad");
    // One call for the filters and one for the item selectors. Five objects were read in between
    // without adding to the count.
    EXPECT_EQ(repositoryCalls().size(), 2u);

    // The version was made from its path alone, so its own attributes have to be fetched before
    // the handles below are looked at. It comes after the count above, which therefore covers just
    // the two list calls.
    version->guardAccess();
    EXPECT_EQ(fixtureRepository::pathsOf(version->group), std::vector<std::string>{invoices});
    EXPECT_EQ(fixtureRepository::pathsOf(version->config),
              std::vector<std::string>{"Corp/Proj/Main"});
    EXPECT_EQ(fixtureRepository::pathsOf(version->phase),
              std::vector<std::string>{"Corp/Proj/Analysis"});
    // A nil handle is a valid value in an image: this version has no base version, and the check
    // below shows that no message is posted for it.
    EXPECT_TRUE(version->baseGroupVersion.isNil());
    EXPECT_TRUE(posted().empty());
}

} // namespace
