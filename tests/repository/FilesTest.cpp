// Files, file versions, external file versions and links, selectors: the nil
// handles their calls refuse, what a file answers from its own image, the
// image of an external file version with its remote-file part, what its
// client halves refuse before anything is sent, and the bytes of a link's
// new path.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

#include <algorithm>
#include <functional>

#include "orb/RemoteFile.h"
#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/Diagram.h"
#include "repository/ExternalFileVersion.h"
#include "repository/ExternalLink.h"
#include "repository/File.h"
#include "repository/FileList.h"
#include "repository/FileSelector.h"
#include "repository/FileVersion.h"
#include "repository/FileVersionList.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "repository/ItemSelector.h"
#include "repository/Project.h"
#include "repository/SystemVersion.h"
#include "repository/Version.h"
#include "repository/WorkItem.h"

namespace {

using namespace diagramImages;
using Files = CaseTables;

// Counts how often a message number was posted, which lets a test state that a given number is
// absent while others may be present.
int count(const std::vector<int>& numbers, int number) {
    return static_cast<int>(std::count(numbers.begin(), numbers.end(), number));
}

// Each row makes a call with a nil handle and returns true when the answer is the empty one, a nil
// handle or a sequence of count 0. The last string is the parameter at fault.
TEST_F(Files, ANilHandleIsRefusedBeforeAnythingIsSent) {
    // These objects are bare identifiers without a loaded image. The refusal depends on the
    // arguments alone, so nothing has to be fetched for it.
    const WorkItem workItem(makeId("WorkItem", 2));
    const FileVersion version(makeId("FileVersion", 3));
    const File file(makeId("File", 4));
    const FileSelector fileSelector(makeId("FileSelector", 5));
    const ItemSelector itemSelector(makeId("ItemSelector", 6));
    const Diagram diagram(makeId("Diagram", 7));
    const NilCase cases[] = {
        {"find of a file list by item",
         [] { return FileList(makeId("FileList", 8))->find(Item(), "cad").isNil(); }, "item"},
        {"find of a file version list",
         [] { return FileVersionList(makeId("FileVersionList", 9))->find(Config(), "1").isNil(); },
         "config"},
        {"selectedVersion", [&] { return file->selectedVersion(ConfigVersion()).isNil(); }, "context"},
        {"fileVersions of a configuration", [&] { return file->fileVersions(Config()).count == 0; },
         "config"},
        {"a file selector given neither",
         [&] { return fileSelector->process(WorkItem(), SystemVersion()).count == 0; }, "workItem"},
        {"a file selector without a system version",
         [&] { return fileSelector->process(workItem, SystemVersion()).count == 0; }, "systemVersion"},
        {"an item selector given neither",
         [&] { return itemSelector->process(FileVersion(), ConfigVersion()).count == 0; }, "version"},
        {"an item selector without a context",
         [&] { return itemSelector->process(version, ConfigVersion()).count == 0; }, "context"},
        {"definedItemRefs", [&] { return diagram->definedItemRefs(ConfigVersion()).count == 0; },
         "context"},
        {"undefinedItemRefs", [&] { return diagram->undefinedItemRefs(ConfigVersion()).count == 0; },
         "context"},
    };
    // Where both handles are nil the row expects the first parameter, "workItem" or "version". The
    // rows that fill the first one then reach the second, which fixes the order of the checks.
    expectEachRefused(cases);
}

// The counterpart of the refusals above: empty strings are proper arguments, and a nil identifier
// in the reply is a proper answer that posts no message.
TEST_F(Files, CallsThatCarryNoHandleStillGoOut) {
    ScriptedServer server;
    serve(server);
    // The answers stand in call order: a nil identifier for find, then the result 0 for the link's
    // path.
    server.then(answerOk(resultBytes(nilId)));
    server.then(answerOk(resultBytes(words({0}))));
    const OBID list = makeId("FileList", 1);
    EXPECT_TRUE(FileList(list)->find("", "").isNil());
    ASSERT_EQ(server.calls.size(), 1u);
    // Two empty strings travel as two zero length words with no bytes behind them, hence words({0,
    // 0}).
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(1, "FileList", words({0, 0}))));

    // The new path travels as its three parts.
    EXPECT_EQ(ExternalLink(makeId("ExternalLink", 2))->path(PathName("/docs/readme.txt")), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    // "/docs/readme.txt" is split into "/docs", "readme" and "txt". The last slash and the dot are
    // not sent, so the receiver has to put them back.
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]),
                         callTail(1, "ExternalLink", xdrString("/docs") + xdrString("readme") + xdrString("txt"))));
    EXPECT_TRUE(posted().empty());
}

TEST_F(Files, AFailedInitialScopeAnswersNoScopeWithTheBrokersMessages) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    // The good answer comes first so that the failure below meets a version which has already
    // reported a scope.
    server.then(answerOk(resultBytes(words({Item::scopeFile}))));
    FileVersion version(makeId("FileVersion", 1));
    EXPECT_EQ(version->initialScope(), Item::scopeFile);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(5, "FileVersion", {})));

    // The same version is asked again. It must answer noScope and not repeat scopeFile from the
    // call before, so a scope once received is no fallback.
    imp->refuseConnections = true;
    EXPECT_EQ(version->initialScope(), Item::noScope);
    const std::vector<int> got = numbers();
    // Other messages may stand around this one, so it is searched for by number. Its position then
    // serves as the index for textOf, as both follow the posting order.
    const auto named = std::find(got.begin(), got.end(), 120048);
    ASSERT_NE(named, got.end());
    EXPECT_NE(textOf(static_cast<int>(named - got.begin())).find("initialScope()"), std::string::npos);
}

TEST_F(Files, ANewLinkHasTheEmptyPath) {
    ExternalLink link(makeId("ExternalLink", 1));
    // An empty path has "." as its directory, not an empty string. The "path" row of the refusals
    // below tests for emptiness in the same form.
    EXPECT_STREQ(link.proxy()->path_.dir().chars(), ".");
    EXPECT_STREQ(link.proxy()->path_.base().chars(), "");
    EXPECT_STREQ(link.proxy()->path_.ext().chars(), "");
}

// --- External file versions ------------------------------------------------------

const OBID project = makeId("Project", 40);
// A counter different from the project's, so that the two references of the "FileVersion" section
// cannot be mistaken for each other.
const OBID notesFile = makeId("File", 41);

// Each flag drops one closing tag and leaves the rest of the image intact. With both set,
// "RemoteFile" comes before the version's own tag, which is the order the reader expects.
Bytes externalImage(bool remoteFile = true, bool own = true) {
    return fileVersionSections("Notes 1", project, notesFile) +
           (remoteFile ? section("RemoteFile") : Bytes()) + (own ? section("ExternalFileVersion") : Bytes());
}

// One image with the state it must lead to and the message numbers it must post, in order. An
// empty list demands that nothing at all is posted.
struct ExternalImageCase {
    const char* name;
    Bytes image;
    int state;
    std::vector<int> posted;
};

TEST_F(Files, AnExternalFileVersionsImageHasTwoTagsAfterItsFileVersion) {
    const ExternalImageCase cases[] = {
        {"the whole image", externalImage(), ORB_proxy::loaded, {}},
        {"without the remote file's tag", externalImage(false), ORB_proxy::notLoaded, {120026}},
        {"without its own tag", externalImage(true, false), ORB_proxy::notLoaded, {120026}},
    };
    // The counter enters both the object's identifier and the value given to serve, and the two
    // must agree: the first row uses 0x00050002 in both places, the second 0x00050003. Hence it is
    // raised only after the version is made.
    uint32_t counter = 1;
    for (const ExternalImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        TestImplementation* imp = serve(server, 0x00050001 + counter);
        server.then(answerOk(resultBytes(xdrOpaque(c.image))));
        ExternalFileVersion version(makeId("ExternalFileVersion", counter, 0x00050001 + counter));
        ++counter;
        // Making the version sends nothing; this access is what fetches the image, so the state
        // can be checked only afterwards.
        version->guardAccess();
        EXPECT_EQ(version.proxy()->state(), c.state);
        EXPECT_EQ(numbers(), c.posted);
        EXPECT_EQ(server.calls.size(), 1u);
        // The broker part, which both bases share, is read once.
        EXPECT_EQ(imp->imaged, 1);
        // These checks hold for the incomplete images too. The file version's sections stand
        // before the missing tag, so their fields are already stored when the reading fails:
        // notLoaded does not mean that the old values are still there.
        ExternalFileVersion_proxy* p = version.proxy();
        EXPECT_STREQ(p->text.chars(), "Notes 1");
        // versionSections writes the status word 1, which is read as working.
        EXPECT_EQ(p->status, Version::working);
        EXPECT_EQ(p->project_.proxy()->obid(), project);
        EXPECT_EQ(p->file.proxy()->obid(), notesFile);
    }
}

// An external file version is both a remote file and a file version. Starting from a plain
// ORB_object, each handle has to find its own part of the one object at run time.
TEST_F(Files, AnExternalFileVersionNarrowsToEachOfItsParts) {
    ExternalFileVersion version(makeId("ExternalFileVersion", 1));
    ExternalFileVersion_proxy* p = version.proxy();
    const RemoteFile remote{ORB_object(p)};
    const FileVersion fileVersion{ORB_object(p)};
    ASSERT_FALSE(remote.isNil());
    ASSERT_FALSE(fileVersion.isNil());
    // With two bases, the parts can lie at different addresses within the object, so each handle
    // is compared with the pointer cast to its own type. The shared identifier then shows that
    // both belong to one object.
    EXPECT_EQ(remote.proxy(), static_cast<RemoteFile_proxy*>(p));
    EXPECT_EQ(fileVersion.proxy(), static_cast<FileVersion_proxy*>(p));
    EXPECT_EQ(remote.proxy()->obid(), fileVersion.proxy()->obid());

    // Taken while version, remote and fileVersion already hold the object, so the test looks at
    // the change and not at an absolute count.
    const int32_t before = p->referenceCount();
    {
        // The reference is a named object and not a temporary, so it still counts at the check:
        // one for it and one for the narrowed handle make before + 2. The end of the block must
        // give back both.
        const ORB_object reference(p);
        const ExternalFileVersion again(reference);
        EXPECT_EQ(again.proxy(), p);
        EXPECT_EQ(p->referenceCount(), before + 2);
    }
    EXPECT_EQ(p->referenceCount(), before);
    // A graph's image has the file version sections as well, but being a file version is not
    // enough to narrow to an external one.
    Graph graph(makeId("Graph", 2));
    EXPECT_TRUE(ExternalFileVersion(ORB_object(graph.proxy())).isNil());
}

// A loaded external file version of that text, set by hand.
ExternalFileVersion loadedExternal(uint32_t counter, const char* text) {
    ExternalFileVersion version(makeId("ExternalFileVersion", counter));
    version.proxy()->text = text;
    // Marked as loaded, the version answers from these fields without a request. Status, file and
    // system keep what the constructor gave them, and the refusals below rest on that.
    version.proxy()->setState(ORB_proxy::loaded);
    return version;
}

TEST_F(Files, TheClientHalvesAreReachedThroughTheBaseHandles) {
    ScriptedServer server;
    serve(server);
    const ExternalFileVersion version = loadedExternal(1, "Notes 1");
    const ExternalFileVersion other = loadedExternal(2, "Other 1");
    // The handles know only the base types, so the calls below must arrive at the external
    // version's own halves through the base tables.
    const FileVersion asFileVersion{ORB_object(version.proxy())};
    const Version asVersion{ORB_object(version.proxy())};
    EXPECT_EQ(asFileVersion->copy(FileVersion(other.proxy())), -1);
    EXPECT_EQ(asVersion->freeze("done"), -1);
    EXPECT_EQ(asVersion->unfreeze(), -1);
    // In call order: 112199 from copy, 112175 and 112145 from freeze, 112176 and 112166 from
    // unfreeze. The same numbers come from the direct calls in the table below.
    EXPECT_EQ(numbers(), (std::vector<int>{112199, 112175, 112145, 112176, 112166}));
    EXPECT_TRUE(server.calls.empty());
}

// The call must return -1, post exactly these numbers in order, and have the given texts in its
// first message in the order listed. For copy, that puts the source "Other 1" before the target
// "Notes 1".
struct RefusalCase {
    const char* name;
    std::function<int(ExternalFileVersion_proxy*, const FileVersion& other)> call;
    std::vector<int> numbers;
    std::vector<std::string> texts;
};

// A version of no status, whose system and file are nil: no half may work on
// it, and none needs a request to know.
TEST_F(Files, WhatTheStatusForbidsIsRefusedBeforeAnythingIsSent) {
    // The context is a proper handle, so the calls that take it are refused for the state of the
    // version and not for a nil argument.
    const ConfigVersion context(makeId("ConfigVersion", 3));
    const RefusalCase cases[] = {
        {"freeze", [](auto* p, auto&) { return p->freeze("done"); }, {112175, 112145}, {"Notes 1"}},
        {"unfreeze", [](auto* p, auto&) { return p->unfreeze(); }, {112176, 112166}, {"Notes 1"}},
        {"unfreezeIn", [&](auto* p, auto&) { return p->unfreezeIn(context); }, {112176, 112166},
         {"Notes 1"}},
        {"copy from a version without a file", [](auto* p, auto& other) { return p->copy(other); },
         {112199}, {"Other 1", "Notes 1"}},
        {"synchWithFileSystem", [&](auto* p, auto&) { return p->synchWithFileSystem(context); },
         {112201, 112142}, {"Notes 1"}},
        {"downLoadFrozenContents",
         [](auto* p, auto&) { return p->downLoadFrozenContents(PathName("/tmp/notes.txt")); },
         {112176}, {"Notes 1"}},
        {"upLoadWorkingContents", [](auto* p, auto&) { return p->upLoadWorkingContents(); },
         {112175}, {"Notes 1"}},
        {"path",
         [&](auto* p, auto&) {
             // This call returns a path where the others return a number. The empty path is turned
             // into -1, so that the loop can expect the same result from every row.
             const PathName got = p->path(context);
             const bool empty = std::string(got.dir().chars()) == "." && got.base().length() == 0 &&
                                got.ext().length() == 0;
             return empty ? -1 : 0;
         },
         {112201}, {"Notes 1"}},
    };
    ScriptedServer server;
    serve(server);
    const ExternalFileVersion version = loadedExternal(1, "Notes 1");
    // The temporary handle is gone after this statement; other keeps the proxy alive for the whole
    // loop.
    const FileVersion other(loadedExternal(2, "Other 1").proxy());
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, textOf(0) would be the first message of an earlier row and the numbers
        // would pile up.
        handler.clear();
        EXPECT_EQ(c.call(version.proxy(), other), -1);
        EXPECT_EQ(numbers(), c.numbers);
        EXPECT_TRUE(holdsInOrder(textOf(0), c.texts)) << textOf(0);
    }
    handler.clear();
    // A nil source is a different refusal from a source without a file: it posts the single error
    // 120039 with the parameter's name, where the table's copy row posts 112199.
    EXPECT_EQ(version->copy(FileVersion()), -1);
    ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 120039}}));
    EXPECT_NE(textOf(0).find("\"other\""), std::string::npos) << textOf(0);
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(Files, AHalfLoadsTheImageItsDecisionNeeds) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    // Here the version starts unloaded, unlike those set by hand above, so the half has to fetch
    // the image before it can decide. One answer is enough, because one request is expected.
    server.then(answerOk(resultBytes(xdrOpaque(externalImage()))));
    ExternalFileVersion version(makeId("ExternalFileVersion", 1));
    // The image tells that the version is working, not frozen.
    EXPECT_EQ(version->downLoadFrozenContents(PathName("/tmp/notes.txt")), -1);
    // The load itself succeeds and posts nothing, so the one number is the refusal. Its text names
    // "Notes 1", which the client can know only from the image just read.
    ASSERT_EQ(numbers(), std::vector<int>{112176});
    EXPECT_NE(textOf(0).find("Notes 1"), std::string::npos) << textOf(0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(0, "ExternalFileVersion", {})));

    // An image that cannot be had: the failure, and the broker's messages
    // alone.
    handler.clear();
    imp->refuseConnections = true;
    ExternalFileVersion unreachable(makeId("ExternalFileVersion", 2));
    // The nil context does not matter to what is checked here: the result is -1, and the failed
    // load leaves its messages.
    EXPECT_EQ(unreachable->synchWithFileSystem(ConfigVersion()), -1);
    // 112142 is the number that synchWithFileSystem adds after its own refusal in the table above.
    // It must be absent when the image could not be loaded.
    EXPECT_EQ(count(numbers(), 112142), 0);
    EXPECT_FALSE(posted().empty());
    EXPECT_EQ(server.calls.size(), 1u);
}

// --- The fixture repository -----------------------------------------------------

const std::string files = "Corp/Proj/Main/1/Analysis/Billing/files";

// The two flags are int because they are compared directly with what isDiagram and isExternal
// return. An empty qualifiedName stands for a file that answers no name.
struct FileCase {
    const char* name;
    int isDiagram;
    int isExternal;
    const char* qualifiedName;
};

using FilesAtThePeer = FixtureRepositoryPeer;

TEST_F(FilesAtThePeer, AFileAnswersFromItsImage) {
    start();
    const FileCase cases[] = {
        {"Orders", 1, 0, "Sales/Orders/Customer"},
        {"Stock", 1, 0, ""},
        {"Notes", 0, 1, ""},
        {"Logo", 0, 1, ""},
        {"Plain", 0, 0, ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The identifier is derived from the path, so each name must exist below files in the
        // fixture: "Orders" becomes "Corp/Proj/Main/1/Analysis/Billing/files/Orders".
        File file(fixtureRepository::id(files + "/" + c.name));
        ASSERT_FALSE(file.isNil());
        EXPECT_EQ(file->isDiagram(), c.isDiagram);
        EXPECT_EQ(file->isExternal(), c.isExternal);
        // The separator passed in joins the parts, so '/' gives "Sales/Orders/Customer" for the
        // first file.
        EXPECT_STREQ(file->qualifiedName('/').chars(), c.qualifiedName);
    }
    EXPECT_TRUE(posted().empty());
    // Only images were asked for: the files' and the three items'.
    int calls = 0;
    // Records without a target path are not calls on an object and are left out of the count.
    for (const auto& call : peer->calls()) {
        if (call.text("target_path").empty())
            continue;
        ++calls;
        EXPECT_EQ(call.number("op"), 0) << call.line();
    }
    // Five files and three items make 8. Every file is asked three questions, so the total also
    // shows that a loaded image is used again.
    EXPECT_EQ(calls, 8);
}

} // namespace
