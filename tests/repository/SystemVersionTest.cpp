// System versions: their image, what their references narrow to, the calls
// whose bytes matter to the client context and the print road, the handle
// arguments refused as nil, the operations that take a base's place, and the
// client halves that stand in for local work until it exists.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"

#include <functional>

#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/CorporateGroupVersion.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevelVersion.h"
#include "repository/Diagram.h"
#include "repository/ExternalLink.h"
#include "repository/ExternalLinkList.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/GroupVersion.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "repository/ItemKeeper.h"
#include "repository/Matrix.h"
#include "repository/Phase.h"
#include "repository/Project.h"
#include "repository/PropertyReferenceList.h"
#include "repository/System.h"
#include "repository/SystemCorporateLinkList.h"
#include "repository/SystemFileLinkList.h"
#include "repository/SystemFileReference.h"
#include "repository/SystemFileReferenceList.h"
#include "repository/SystemGroupLinkList.h"
#include "repository/SystemVersion.h"
#include "repository/Version.h"
#include "repository/WorkItem.h"

namespace {

using namespace diagramImages;

using SystemVersions = CaseTables;

// No two of these identifiers share a number, so in the eleven references of the image an exchange
// of two neighbours is seen even where their classes are alike.
const OBID projectId = makeId("Project", 1);
const OBID systemId = makeId("System", 2);
const OBID configId = makeId("Config", 3);
const OBID phaseId = makeId("Phase", 4);
const OBID fileLinksId = makeId("SystemFileLinkList", 5);
const OBID fileReferencesId = makeId("SystemFileReferenceList", 6);
const OBID externalLinksId = makeId("ExternalLinkList", 7);
const OBID groupLinksId = makeId("SystemGroupLinkList", 8);
const OBID corporateLinksId = makeId("SystemCorporateLinkList", 9);
const OBID propertyReferencesId = makeId("PropertyReferenceList", 10);
const OBID baseId = makeId("SystemVersion", 11);
const OBID configVersionId = makeId("ConfigVersion", 12);
const OBID graphVersionId = makeId("FileVersion", 13);
const OBID externalVersionId = makeId("FileVersion", 14);
const OBID otherSystemVersionId = makeId("SystemVersion", 15);

// The identifier's class may be derived from H. That is how the tests below call a system version
// through the handle of one of its bases.
template <class H> H on(const OBID& id) {
    return H(ORB_object(id));
}

// The sections before a system version's own: no level, no custom file
// links, the keeper's tags, a version "1" of the system.
Bytes sharedSections(const std::string& text, uint32_t status) {
    // The order is that of the image: controlled object, custom level, finder, keeper, version.
    // The finder and keeper give only their tags, and the system's identifier in the last section
    // becomes the version's object.
    return controlledObjectSections(text) + section("CustomLevelVersion", nilId + nilId) +
           section("ItemFinder") + section("ItemKeeper") + versionStatusSection(status, systemId);
}

// Eleven identifiers without counts or tags between them, so position alone tells them apart. The
// base comes last and is a parameter because a first version has none.
Bytes ownFields(const OBID& base) {
    return xdrId(projectId) + xdrId(systemId) + xdrId(configId) + xdrId(phaseId) +
           xdrId(fileLinksId) + xdrId(fileReferencesId) + xdrId(externalLinksId) +
           xdrId(groupLinksId) + xdrId(corporateLinksId) + xdrId(propertyReferencesId) +
           xdrId(base);
}

// Passing OBID() as the base makes the image of a first version; leaving it out gives a version
// derived from number 11.
Bytes systemVersionImage(const std::string& text, uint32_t status, const OBID& base = baseId) {
    return sharedSections(text, status) + section("SystemVersion", ownFields(base));
}

// --- The image -------------------------------------------------------------------

TEST_F(SystemVersions, TheImageReadsTheSharedSectionsOnceThenTheElevenFields) {
    const ImageCase cases[] = {
        {"a derived system version",
         "SystemVersion",
         systemVersionImage("Billing 2", Version::frozen),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemVersion_proxy* p = as<SystemVersion_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "Billing 2");
             EXPECT_EQ(p->status, Version::frozen);
             // The system arrives twice: here from the version's section as the object, and below
             // from the system version's own section. Each field has to be filled from its own
             // place.
             expectId(p->object.proxy(), systemId);
             expectId(p->project_.proxy(), projectId);
             expectId(p->system.proxy(), systemId);
             expectId(p->config.proxy(), configId);
             expectId(p->phase.proxy(), phaseId);
             expectId(p->fileVersionLinkList.proxy(), fileLinksId);
             expectId(p->fileVersionReferenceList.proxy(), fileReferencesId);
             expectId(p->externalLinkList.proxy(), externalLinksId);
             expectId(p->groupVersionLinkList.proxy(), groupLinksId);
             expectId(p->corporateGroupVersionLinkList.proxy(), corporateLinksId);
             expectId(p->propertyReferenceList.proxy(), propertyReferencesId);
             // As the last of the eleven, the base is right only if the ten identifiers before it
             // were all read.
             expectId(p->baseSystemVersion.proxy(), baseId);
         }},
        {"a first version: no base",
         "SystemVersion",
         systemVersionImage("Billing 1", Version::working, OBID()),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemVersion_proxy* p = as<SystemVersion_proxy>(proxy);
             EXPECT_EQ(p->status, Version::working);
             // A nil identifier must become a nil handle, while the external link list, four
             // places earlier, is still read as usual.
             EXPECT_TRUE(p->baseSystemVersion.isNil());
             expectId(p->externalLinkList.proxy(), externalLinksId);
         }},
        {"nil references give nil handles",
         "SystemVersion",
         sharedSections("Billing 1", Version::working) +
             section("SystemVersion", nilId + nilId + nilId + nilId + nilId + nilId + nilId +
                                          nilId + nilId + nilId + nilId),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemVersion_proxy* p = as<SystemVersion_proxy>(proxy);
             // All eleven identifiers are nil, and the image still counts as loaded without a
             // message: nil references are valid contents, not a failed read.
             EXPECT_TRUE(p->project_.isNil() && p->system.isNil() && p->phase.isNil() &&
                         p->fileVersionLinkList.isNil() && p->baseSystemVersion.isNil());
         }},
        {"no section of its own: the earlier fields stay",
         "SystemVersion",
         sharedSections("Billing 1", Version::working),
         ORB_proxy::notLoaded,
         {120026},
         [](ORB_proxy* proxy) {
             // A base is set beforehand, so the check can tell an untouched field from one cleared
             // by the failed load.
             as<SystemVersion_proxy>(proxy)->baseSystemVersion = SystemVersion(baseId);
         },
         [](ORB_proxy* proxy) {
             expectId(as<SystemVersion_proxy>(proxy)->baseSystemVersion.proxy(), baseId);
         },
         "SystemVersion"},
    };
    expectEachImage(cases);
}

// --- Narrowing and the project -----------------------------------------------------

static_assert(!downcastable<ControlledObject_proxy, SystemVersion_proxy>);
// Static casts cannot go down from a virtual base, but can from an ordinary one. Together the two
// lines hold the controlled part to being shared and the keeper to being a plain base; changing
// either inheritance stops the build.
static_assert(downcastable<ItemKeeper_proxy, SystemVersion_proxy>);

TEST_F(SystemVersions, ASystemVersionIsEachOfItsBasesWithOneControlledPart) {
    SystemVersion version(baseId);
    // All the narrowing starts from this one untyped reference, so the handles below are views of
    // a single proxy.
    const ORB_object reference(version.proxy());
    const CustomLevelVersion level(reference);
    const ItemKeeper keeper(reference);
    const Version asVersion(reference);
    ASSERT_FALSE(level.isNil() || keeper.isNil() || asVersion.isNil());
    // Reached through two different bases, the controlled part must have one address. Were it
    // inherited twice, the pointers would differ and state set through one base would be missing
    // in the other.
    EXPECT_EQ(static_cast<ControlledObject_proxy*>(level.proxy()),
              static_cast<ControlledObject_proxy*>(asVersion.proxy()));
    // The way back: from the keeper's proxy, narrowing must arrive at the same system version and
    // not at a new proxy for it.
    EXPECT_EQ(SystemVersion(ORB_object(keeper.proxy())).proxy(), version.proxy());
}

TEST_F(SystemVersions, TheProjectComesFromTheImageAlsoThroughTheKeeper) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(xdrOpaque(systemVersionImage("Billing 1", Version::frozen)))));
    const SystemVersion version(makeId("SystemVersion", 20));
    // The version is not loaded yet, so this call fetches the image with operation 0 and then
    // reads the project from it.
    const Project& project = version->project();
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(0, "SystemVersion", {})));
    expectId(project.proxy(), projectId);
    const ItemKeeper keeper(ORB_object(version.proxy()));
    // The image is present by now, so the keeper answers from it; the count of calls stays at 1.
    EXPECT_EQ(keeper->project().proxy(), project.proxy());
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());

    // The shared sections are complete, but the system version's own, where the project is, is
    // missing. The project is nil and the one message is 120026.
    server.then(answerOk(resultBytes(xdrOpaque(sharedSections("Billing 1", Version::frozen)))));
    const SystemVersion unloadable(makeId("SystemVersion", 21));
    EXPECT_TRUE(ItemKeeper(ORB_object(unloadable.proxy()))->project().isNil());
    EXPECT_EQ(numbers(), std::vector<int>{120026});
}

// --- Calls -------------------------------------------------------------------------

TEST_F(SystemVersions, FindFileVersionGivesTheProxyOfTheDiagramsOwnClass) {
    ScriptedServer server;
    serve(server);
    const SystemVersion version(makeId("SystemVersion", 22));
    struct Found {
        const char* className;
        bool graph;
    };
    // Each pass names an object with a new number, so the answer cannot match a proxy made in the
    // pass before.
    uint32_t n = 30;
    for (const Found& f : {Found{"Graph", true}, Found{"Matrix", false}}) {
        SCOPED_TRACE(f.className);
        server.calls.clear();
        // The class name inside the identifier decides which proxy is made. The image is empty, so
        // nothing else in the answer could tell a graph from a matrix.
        server.then(answerOk(resultBytes(xdrId(makeId(f.className, n++)) + xdrOpaque(Bytes()))));
        const FileVersion found = version->findFileVersion("Orders", "cad");
        ASSERT_EQ(server.calls.size(), 1u);
        // Spelled out here where other tests use callTail(). 0x18 counts the 24 bytes after it. In
        // 0x80000014 the top bit marks the last fragment and 0x14 is its length, 20 bytes: a
        // length of 6, "Orders" padded to 8, a length of 3 and "cad" padded to 4.
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                             words({15}) + xdrString("SystemVersion") +
                                 words({0x00000018, 0x80000014, 0x00000006, 0x4F726465, 0x72730000,
                                        0x00000003, 0x63616400})));
        ASSERT_FALSE(found.isNil());
        const ORB_object reference(found.proxy());
        // Both classes narrow to Diagram, though the method returns a FileVersion; the next two
        // lines require exactly one of Graph and Matrix to fit.
        EXPECT_FALSE(Diagram(reference).isNil());
        EXPECT_EQ(Graph(reference).isNil(), !f.graph);
        EXPECT_EQ(Matrix(reference).isNil(), f.graph);
    }
    server.calls.clear();
    // A nil identifier is a whole answer by itself, with no image behind it. It is an ordinary
    // miss: a nil handle and no message.
    server.then(answerOk(resultBytes(nilId)));
    EXPECT_TRUE(version->findFileVersion("", "").isNil());
    ASSERT_EQ(server.calls.size(), 1u);
    // Empty names are sent to the server and not refused on the client's side; they travel as two
    // zero length words.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(15, "SystemVersion", words({0, 0}))));
    EXPECT_TRUE(posted().empty());
}

TEST_F(SystemVersions, TheseCallsGoOutWithTheseBytes) {
    const Bytes cv = xdrId(configVersionId);
    const CallCase cases[] = {
        {"createFileVersion: names, the scope phase, the class as an int, the version",
         "SystemVersion",
         [](const OBID& id) {
             // The enumerator File::graph must travel as the word 2, standing between the type's
             // string and the configuration version's identifier.
             return nilIsZero(on<SystemVersion>(id)->createFileVersion(
                 "n", "it", 1, "cad", File::graph, ConfigVersion(configVersionId)));
         },
         xdrId(graphVersionId) + xdrOpaque(Bytes()), 1, 0, 21, "SystemVersion",
         xdrString("n") + xdrString("it") + words({1}) + xdrString("cad") + words({2}) + cv,
         "createFileVersion(String const & name, ItemType const & itemType, int scopePhase, "
         "FileType const & type, File::FileClass fileClass, ConfigVersion const & configVersion)"},
        {"copy of a group version ends with its mode", "SystemVersion",
         [](const OBID& id) {
             // Four identifiers in the order of the signature, then the mode as one word;
             // definition is sent as 2.
             return on<SystemVersion>(id)->copy(GroupVersion(makeId("GroupVersion", 40)),
                                                SystemVersion(otherSystemVersionId),
                                                ConfigVersion(configVersionId),
                                                ConfigVersion(configVersionId),
                                                SystemVersion::definition);
         },
         words({0}), 0, -1, 57, "SystemVersion",
         xdrId(makeId("GroupVersion", 40)) + xdrId(otherSystemVersionId) + cv + cv + words({2}),
         "copy(GroupVersion const & version, SystemVersion const & fromSv, ConfigVersion const & "
         "fromCtx, ConfigVersion const & toCtx, SystemVersion::GroupVersionCopyMode mode)"},
        {"createExternalLink: the path as three strings", "SystemVersion",
         [](const OBID& id) {
             // The path is taken apart and its separators are not sent: "doc/spec.txt" goes out as
             // "doc", "spec" and "txt", each with its length and padding. The answer scripted is
             // nil, so 0 is the result expected here.
             return nilIsZero(
                 on<SystemVersion>(id)->createExternalLink("n", "t", PathName("doc/spec.txt")));
         },
         nilId, 0, 0, 35, "SystemVersion",
         xdrString("n") + xdrString("t") +
             words({0x00000003, 0x646F6300, 0x00000004, 0x73706563, 0x00000003, 0x74787400}),
         "createExternalLink(String const & name, String const & type, PathName const & path)"},
        {"initialScope: an XDR long", "SystemVersion",
         [](const OBID& id) { return static_cast<int>(on<SystemVersion>(id)->initialScope()); },
         words({Item::scopeSystem}), Item::scopeSystem, Item::noScope, 64, "SystemVersion", {},
         "initialScope()"},
        {"localFileVersions", "SystemVersion",
         [](const OBID& id) { return on<SystemVersion>(id)->localFileVersions().count; },
         references({{graphVersionId, Bytes()}}), 1, 0, 3, "SystemVersion", {},
         "localFileVersions()"},
    };
    expectEachCall(cases);
}

TEST_F(SystemVersions, CopyBySpecificationsFillsTheCallersSequence) {
    ScriptedServer server;
    // The implementation is kept so that the second half of the test can make its connections
    // fail.
    TestImplementation* imp = serve(server);
    const OBID first = makeId("FileVersion", 50), second = makeId("FileVersion", 51);
    const OBID one = makeId("FileVersion", 52), two = makeId("FileVersion", 53);
    // The operation's own result, 0, comes first in the answer and the copied versions after it,
    // each with an empty image.
    server.then(answerOk(resultBytes(words({0}) + references({{one, Bytes()}, {two, Bytes()}}))));
    const SystemVersion version(makeId("SystemVersion", 23));
    const FileVersion versions[] = {FileVersion(first), FileVersion(second)};
    const ORB_Sequence<FileVersion> fileVers(versions, 2);
    const String spec = "a";
    const ORB_Sequence<String> specs(&spec, 1);
    ORB_Sequence<FileVersion> copied;
    // The fourth argument is filled by the call and is not among the bytes sent.
    EXPECT_EQ(version->copyStub(fileVers, specs, SystemVersion::overwrite, copied,
                                ConfigVersion(configVersionId)),
              0);
    ASSERT_EQ(server.calls.size(), 1u);
    // In the request, the two versions are followed by the specifications as a count of 1, a
    // length of 1 and "a" padded to 0x61000000. The overwrite mode is the word 2 and the
    // configuration version ends it.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                         callTail(70, "SystemVersion",
                                  ids({first, second}) + words({1, 0x00000001, 0x61000000}) +
                                      words({2}) + xdrId(configVersionId))));
    ASSERT_EQ(copied.count, 2);
    EXPECT_EQ(copied.at(0).proxy()->obid(), one);
    EXPECT_EQ(copied.at(1).proxy()->obid(), two);
    EXPECT_TRUE(posted().empty());

    // From here on no call gets through, so the second copyStub() has no answer to fill the
    // sequence from.
    imp->refuseConnections = true;
    EXPECT_EQ(version->copyStub(fileVers, specs, SystemVersion::skip, copied,
                                ConfigVersion(configVersionId)),
              -1);
    // The failed call leaves the caller's sequence as the first one filled it: still two members,
    // with number 53 at the end.
    ASSERT_EQ(copied.count, 2);
    EXPECT_EQ(copied.at(1).proxy()->obid(), two);
    EXPECT_FALSE(posted().empty());
}

TEST_F(SystemVersions, ANilHandleIsRefusedAtTheFirstInSignatureOrder) {
    const SystemVersion sv(makeId("SystemVersion", 24));
    const ConfigVersion cv(configVersionId);
    // In each entry the arguments before the one named are valid, so the name in the message shows
    // where checking stopped. An argument after it may be nil as well.
    const NilCase cases[] = {
        {"derive of a group version without either",
         [&] { return sv->derive(GroupVersion(), ConfigVersion()).isNil(); }, "version"},
        {"copy of a group version without the target context",
         [&] {
             // The version itself serves as the source and a real context as the origin, so the
             // target context is the first nil handle met.
             return sv->copy(GroupVersion(makeId("GroupVersion", 41)), sv, cv, ConfigVersion(),
                             SystemVersion::all) == -1;
         },
         "toCtx"},
        {"moveDefinition without the new keeper",
         [&] {
             // The keeper wanted here is any object that can hold items; a nil SystemVersion is
             // passed for it, and the refusal uses the argument's name, newKeeper.
             return sv->moveDefinition(WorkItem(makeId("WorkItem", 42)), cv, SystemVersion()) ==
                    -1;
         },
         "newKeeper"},
        {"createFixedFileReference without the configuration version",
         [&] {
             return sv->createFixedFileReference("n", "t", FileVersion(graphVersionId),
                                                 ConfigVersion())
                 .isNil();
         },
         "refConfigVersion"},
        {"createFileVersion without the configuration version",
         [&] {
             return sv->createFileVersion("n", "it", 1, "cad", File::graph, ConfigVersion())
                 .isNil();
         },
         "configVersion"},
        {"copy by specifications without the configuration version",
         [&] {
             // Both sequences are empty but are not refused for it; the nil configuration version
             // is. The output sequence must also be left empty.
             ORB_Sequence<FileVersion> copied;
             return sv->copyStub(ORB_Sequence<FileVersion>(), ORB_Sequence<String>(),
                                 SystemVersion::abort, copied, ConfigVersion()) == -1 &&
                    copied.count == 0;
         },
         "configVersion"},
        {"findFileVersion of a file", [&] { return sv->findFileVersion(File()).isNil(); },
         "file"},
        {"reusedIn", [&] { return sv->reusedIn(FileVersion()).count == 0; }, "version"},
    };
    expectEachRefused(cases);
}

// --- Taking a base's place -----------------------------------------------------------

TEST_F(SystemVersions, OperationsThroughABaseHandleGoOutUnderTheRightInterface) {
    const OBID customId = makeId("CustomFileVersion", 60);
    const CustomFileVersion custom(customId);
    const Bytes aCustom = xdrId(customId) + xdrOpaque(Bytes());
    const Bytes k5env = xdrString("k5env") + xdrString("k5env");
    // The calls are made through base handles on an object that is a system version. The interface
    // expected shows whether the system version has its own operation or leaves the call to the
    // base.
    const CallCase cases[] = {
        {"createCustomFileVersion", "SystemVersion",
         [](const OBID& id) {
             // The level's handle is used, yet operation 45 of SystemVersion must go out, so the
             // call has to reach the derived class's override.
             return nilIsZero(on<CustomLevelVersion>(id)->createCustomFileVersion("k5env", "k5env"));
         },
         aCustom, 1, 0, 45, "SystemVersion", k5env,
         "createCustomFileVersion(String const & name, FileType const & type)"},
        {"copy of a custom file version", "SystemVersion",
         [&](const OBID& id) { return nilIsZero(on<CustomLevelVersion>(id)->copy(custom)); },
         aCustom, 1, 0, 40, "SystemVersion", xdrId(customId),
         "copy(CustomFileVersion const & version)"},
        {"derive of a custom file version", "SystemVersion",
         [&](const OBID& id) { return nilIsZero(on<CustomLevelVersion>(id)->derive(custom)); },
         aCustom, 1, 0, 41, "SystemVersion", xdrId(customId),
         "derive(CustomFileVersion const & version)"},
        {"select of a custom file version", "SystemVersion",
         [&](const OBID& id) { return on<CustomLevelVersion>(id)->select(custom); }, words({0}), 0,
         -1, 42, "SystemVersion", xdrId(customId), "select(CustomFileVersion const & version)"},
        {"deselect of a custom file version", "SystemVersion",
         [&](const OBID& id) { return on<CustomLevelVersion>(id)->deselect(custom); }, words({0}),
         0, -1, 43, "SystemVersion", xdrId(customId),
         "deselect(CustomFileVersion const & version)"},
        {"remove of a custom file version", "SystemVersion",
         [&](const OBID& id) { return on<CustomLevelVersion>(id)->remove(custom); }, words({0}), 0,
         -1, 44, "SystemVersion", xdrId(customId), "remove(CustomFileVersion const & version)"},
        {"findCustomFileVersion stays the base's", "SystemVersion",
         [](const OBID& id) {
             // The counterexample: this one is not overridden, so the same object sends operation
             // 4 under CustomLevelVersion, with the same two strings as the creating call.
             return nilIsZero(on<CustomLevelVersion>(id)->findCustomFileVersion("k5env", "k5env"));
         },
         aCustom, 1, 0, 4, "CustomLevelVersion", k5env,
         "findCustomFileVersion(String const & name, FileType const & type)"},
        {"removeUnusedDeclarations through the keeper", "SystemVersion",
         [](const OBID& id) { return on<ItemKeeper>(id)->removeUnusedDeclarations(); }, words({0}),
         0, -1, 14, "ItemKeeper", {}, "removeUnusedDeclarations()"},
        {"isLeaf through the version", "SystemVersion",
         [](const OBID& id) { return on<Version>(id)->isLeaf(); }, words({1}), 1, -1, 8, "Version",
         {}, "isLeaf()"},
    };
    expectEachCall(cases);
}

// --- The client halves -----------------------------------------------------------------

TEST_F(SystemVersions, FreezingThroughAVersionHandleRunsTheSystemVersionsFreeze) {
    uint32_t n = 70;
    // A working one freezes its files first: VersionFreezesTest, at the peer.
    for (bool working : {false}) {
        SCOPED_TRACE(working ? "working" : "frozen");
        handler.clear();
        ScriptedServer server;
        // The server's number goes into the identifier below as well, which ties the object to
        // this server.
        serve(server, 0x00050001 + n);
        // Two answers are queued in the order they will be asked for: the image, which tells the
        // status, and then the freeze itself.
        server.then(answerOk(resultBytes(xdrOpaque(
            systemVersionImage("Billing 1", working ? Version::working : Version::frozen)))));
        server.then(answerOk(resultBytes(words({0}))));
        const OBID id = makeId("SystemVersion", n, 0x00050001 + n);
        ++n;
        // Called through a plain Version handle. The image must be fetched first, since what the
        // freeze does depends on the status in it.
        EXPECT_EQ(on<Version>(id)->freeze("done"), working ? -1 : 0);
        ASSERT_EQ(server.calls.size(), working ? 1u : 2u);
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(0, "SystemVersion", {})));
        if (!working) {
            // The interface is SystemVersion though the handle was a Version's, and the comment is
            // the one argument sent.
            EXPECT_TRUE(endsWith(recordBody(server.calls[1]),
                                 xdrId(id) + callTail(13, "SystemVersion", xdrString("done"))));
            EXPECT_TRUE(posted().empty());
        } else {
            ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 112145}}));
            EXPECT_NE(textOf(0).find("Billing 1"), std::string::npos) << textOf(0);
        }
    }
}

// The objects are made as loaded, with their status and file class set by hand. The client halves
// can then decide without fetching an image, and any call recorded is the operation under test.
class SystemVersionHalves : public SystemVersions {
protected:
    void SetUp() override {
        // The base's set-up comes first because the handles made below need the environment it
        // provides.
        SystemVersions::SetUp();
        graphFile = loadedFile(makeId("File", 90), File::graph);
        externalFile = loadedFile(makeId("File", 91), File::externalText);
        graphVersion = loadedVersion<FileVersion>(graphVersionId, "Orders 1", Version::working);
        // A proxy marked as loaded gets nothing from a server, so the file must be put in
        // directly; its class is what decides between local and remote work.
        graphVersion.proxy()->file = graphFile;
        externalVersion =
            loadedVersion<FileVersion>(externalVersionId, "Notes 1", Version::working);
        externalVersion.proxy()->file = externalFile;
        other = loadedVersion<SystemVersion>(otherSystemVersionId, "Billing 0", Version::frozen);
        context = loadedVersion<ConfigVersion>(configVersionId, "Main 9", Version::working);
    }
    void TearDown() override {
        // The handles are let go before the base's TearDown(). As members they would otherwise
        // last until the fixture is destroyed, which is after it.
        graphVersion = externalVersion = FileVersion();
        graphFile = externalFile = File();
        other = SystemVersion();
        context = ConfigVersion();
        SystemVersions::TearDown();
    }

    // Marking the proxy as loaded keeps a read of the file class from asking the server, which
    // would disturb the count of calls.
    static File loadedFile(const OBID& id, File::FileClass fileClass) {
        File file(id);
        file.proxy()->fileClass = fileClass;
        file.proxy()->setState(ORB_proxy::loaded);
        return file;
    }

    // The identifier is the same for each status, so a test that wants both must finish with one
    // before it asks for the other.
    SystemVersion version(Version::Status status) {
        return loadedVersion<SystemVersion>(makeId("SystemVersion", 80), "Billing 1", status);
    }

    File graphFile, externalFile;
    FileVersion graphVersion, externalVersion;
    SystemVersion other;
    ConfigVersion context;
};

TEST_F(SystemVersionHalves, LocalWorkIsReportedAndNothingSentOtherwiseTheRemoteHalfGoesOut) {
    struct Half {
        const char* name;
        // Handles and integers are both brought to int, so one table can hold halves that return
        // either; nil becomes 0.
        std::function<int(const SystemVersion&, const FileVersion&)> call;
        uint32_t index;
        // The argument bytes after the file version's identifier.
        Bytes after;
        Bytes result;
        // What the call returns when the server answers, and in the next field what it returns
        // when the work would be local: 1 and 0 for the handles, 0 and -1 for the integers.
        int answered;
        int failed;
        int number;
        // Whether its message names this system version after the file version.
        bool namesThis;
        // Whether an external file means local work on a frozen one too.
        bool whateverStatus;
    };
    // Number 16 belongs to none of the versions passed in, so the answer cannot be confused with
    // an argument.
    const Bytes aFileVersion = xdrId(makeId("FileVersion", 16)) + xdrOpaque(Bytes());
    const Bytes cv = xdrId(configVersionId);
    const Half halves[] = {
        {"derive",
         [&](const SystemVersion& s, const FileVersion& v) {
             return nilIsZero(s->derive(v, context));
         },
         23, cv, aFileVersion, 1, 0, 112138, false, false},
        {"copy",
         [&](const SystemVersion& s, const FileVersion& v) {
             return nilIsZero(s->copy(v, context));
         },
         24, cv, aFileVersion, 1, 0, 112132, true, false},
        {"select",
         [](const SystemVersion& s, const FileVersion& v) {
             // The link status is the one argument after the file version: fixed goes out as the
             // word 1.
             return s->select(v, LinkObject::fixed);
         },
         25, words({1}), words({0}), 0, -1, 112163, true, false},
        {"deselect", [](const SystemVersion& s, const FileVersion& v) { return s->deselect(v); },
         26, {}, words({0}), 0, -1, 112139, true, false},
        {"remove", [](const SystemVersion& s, const FileVersion& v) { return s->remove(v); }, 27,
         {}, words({0}), 0, -1, 112155, true, true},
    };
    ScriptedServer server;
    serve(server);
    for (const Half& h : halves) {
        // Two statuses and two kinds of file give four passes for each half. Remove stays local in
        // two of them and the others in one, so of the 20 passes 6 are local and 14 go to the
        // server.
        for (Version::Status status : {Version::frozen, Version::working}) {
            for (bool external : {false, true}) {
                SCOPED_TRACE(std::string(h.name) + (status == Version::working ? " working" : " frozen") +
                             (external ? " external" : " graph"));
                handler.clear();
                server.calls.clear();
                const SystemVersion s = version(status);
                const FileVersion& v = external ? externalVersion : graphVersion;
                // The rule under test: an external file together with a working version means
                // local work, and for remove the external file is enough.
                const bool local = external && (status == Version::working || h.whateverStatus);
                if (!local) {
                    server.then(answerOk(resultBytes(h.result)));
                    EXPECT_EQ(h.call(s, v), h.answered);
                    ASSERT_EQ(server.calls.size(), 1u);
                    // The request holds this system version's identifier as its target, then the
                    // operation, the file version's identifier and whatever else the half sends.
                    EXPECT_TRUE(endsWith(
                        recordBody(server.calls[0]),
                        xdrId(s.proxy()->obid()) +
                            callTail(h.index, "SystemVersion", xdrId(v.proxy()->obid()) + h.after)));
                    EXPECT_TRUE(posted().empty());
                } else {
                    EXPECT_EQ(h.call(s, v), h.failed);
                    // A local case must stop before the network: no call at all, one message with
                    // the half's own number, and the failure value.
                    EXPECT_TRUE(server.calls.empty());
                    ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, h.number}}));
                    // The names must appear in this order, the file version before the system
                    // version, so a message with its arguments exchanged would fail.
                    EXPECT_TRUE(holdsInOrder(textOf(0), h.namesThis
                                                            ? std::vector<std::string>{"Notes 1", "Billing 1"}
                                                            : std::vector<std::string>{"Notes 1"}))
                        << textOf(0);
                }
            }
        }
    }
}

TEST_F(SystemVersionHalves, TheCopyOfASystemVersion) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({0}))));
    const SystemVersion frozen = version(Version::frozen);
    // The type of the first argument picks the overload for a system version, which returns an
    // int. On a frozen one it goes straight out as operation 12.
    EXPECT_EQ(frozen->copy(other, context), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                         callTail(12, "SystemVersion", xdrId(otherSystemVersionId) +
                                                           xdrId(configVersionId))));
    EXPECT_TRUE(posted().empty());

    server.calls.clear();
    const SystemVersion working = version(Version::working);
    // Its lists cannot be had here: the messages of the failed calls, then
    // its own.
    EXPECT_EQ(working->copy(other, context), -1);
    // Earlier messages come from calls that found no answer, and their number is not fixed here;
    // only the last one is the copy's own.
    ASSERT_EQ(numbers().back(), 112132);
    // The text is taken at the last position to match. The source, "Billing 0", must be named
    // before the version it is copied into.
    EXPECT_TRUE(holdsInOrder(textOf(handler.count() - 1), {"Billing 0", "Billing 1"}))
        << textOf(handler.count() - 1);
}

TEST_F(SystemVersionHalves, ANilHandleIsRefusedWithTheHalfsOwnNumber) {
    struct NilHalf {
        const char* name;
        std::function<bool(const SystemVersion&)> call;
        // The number differs between the halves: derive and the copy of a system version report
        // 120039, the others 120011.
        int number;
        const char* refused;
    };
    const NilHalf cases[] = {
        {"copy without a version",
         [&](const SystemVersion& s) { return s->copy(FileVersion(), context).isNil(); }, 120011,
         "version"},
        {"copy without a configuration version",
         [&](const SystemVersion& s) { return s->copy(graphVersion, ConfigVersion()).isNil(); },
         120011, "configVersion"},
        {"derive without a version",
         [&](const SystemVersion& s) { return s->derive(FileVersion(), context).isNil(); }, 120039,
         "version"},
        {"derive without a configuration version",
         [&](const SystemVersion& s) { return s->derive(graphVersion, ConfigVersion()).isNil(); },
         120039, "configVersion"},
        {"select", [](const SystemVersion& s) { return s->select(FileVersion(), LinkObject::fixed) == -1; },
         120011, "version"},
        {"deselect", [](const SystemVersion& s) { return s->deselect(FileVersion()) == -1; }, 120011,
         "version"},
        {"remove", [](const SystemVersion& s) { return s->remove(FileVersion()) == -1; }, 120011,
         "version"},
        {"copy of a system version without the other",
         [&](const SystemVersion& s) { return s->copy(SystemVersion(), context) == -1; }, 120039,
         "other"},
        {"copy of a system version without the target",
         [&](const SystemVersion& s) { return s->copy(other, ConfigVersion()) == -1; }, 120039,
         "configTo"},
    };
    ScriptedServer server;
    serve(server);
    for (const NilHalf& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        // The version is a working one, the status in which some of these halves would work
        // locally; the nil handle has to be refused before that is considered.
        EXPECT_TRUE(c.call(version(Version::working)));
        ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, c.number}}));
        // The argument's name is searched for with its quotes, so that the word "version"
        // elsewhere in the text cannot satisfy the check.
        EXPECT_NE(textOf(0).find(std::string("\"") + c.refused + "\""), std::string::npos)
            << textOf(0);
    }
    // Checked once after the loop, for all nine cases together: not one of them reached the
    // server.
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(SystemVersionHalves, AHalfWhoseImagesCannotBeHadSendsNothingMore) {
    // The answer carries a complete image and an error message with it. The image could be read,
    // so it is the message that must make the halves treat the load as failed.
    const auto withError = [](const Bytes& image) {
        return answerOk(resultBytes(xdrOpaque(image)), {{ERROR, 120013, "no"}});
    };
    struct Failing {
        const char* name;
        // Whether the file's image fails, else the system version's.
        bool fileFails;
        std::function<bool(const SystemVersion&, const FileVersion&)> call;
    };
    const Failing calls[] = {
        {"freeze through a Version handle", false,
         [](const SystemVersion& s, const FileVersion&) {
             // Even through the base's handle the status has to be fetched first; once that fails,
             // the freeze must not be sent.
             return Version(ORB_object(s.proxy()))->freeze("c") == -1;
         }},
        {"copy of a system version", false,
         [&](const SystemVersion& s, const FileVersion&) { return s->copy(other, context) == -1; }},
        {"select", false,
         [](const SystemVersion& s, const FileVersion& v) {
             return s->select(v, LinkObject::fixed) == -1;
         }},
        {"select, the file's image failing", true,
         [](const SystemVersion& s, const FileVersion& v) {
             return s->select(v, LinkObject::fixed) == -1;
         }},
        {"remove, the file's image failing", true,
         [](const SystemVersion& s, const FileVersion& v) { return s->remove(v) == -1; }},
    };
    // Each case gets a server and identifiers of its own, so neither a proxy nor a connection from
    // an earlier case can answer.
    uint32_t n = 100;
    for (const Failing& c : calls) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        serve(server, 0x00050001 + n);
        const OBID fileId = makeId("File", n, 0x00050001 + n);
        const OBID svId = makeId("SystemVersion", n, 0x00050001 + n);
        ++n;
        // The number has already been raised, so in the first case the file and the system version
        // are number 100 and this one is 101. It is loaded and needs no server.
        FileVersion v = loadedVersion<FileVersion>(makeId("FileVersion", n), "Orders 1",
                                                   Version::working);
        // The file is given as a bare identifier, not loaded, so asking for its class means
        // fetching its image from this case's server.
        v.proxy()->file = File(fileId);
        // When the file is to fail, the system version is loaded and frozen, leaving the file's
        // image as the first thing to fetch. Otherwise the system version is the one still to be
        // loaded.
        SystemVersion s = c.fileFails ? version(Version::frozen) : SystemVersion(svId);
        if (c.fileFails)
            server.then(withError(controlledObjectSections("Orders") +
                                  section("Versionable", nilId) +
                                  section("File", xdrString("Orders") + xdrString("cad") +
                                                      words({File::graph}) + nilId + nilId +
                                                      nilId + nilId)));
        else
            server.then(withError(systemVersionImage("Billing 1", Version::frozen)));
        EXPECT_TRUE(c.call(s, v));
        // The single call is the fetch of the image, operation 0. For select on a frozen version
        // this also shows that the file's image is wanted there, and that the system version's
        // comes before it when both are unloaded.
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                             callTail(0, c.fileFails ? "File" : "SystemVersion", {})));
        // Only the server's message is posted; the halves add none of their own on top of it.
        EXPECT_EQ(numbers(), std::vector<int>{120013});
    }
}

} // namespace
