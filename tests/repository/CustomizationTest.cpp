// Security and customization levels, level versions, custom files and their
// versions: the bytes their calls go out with and what a failed one gives,
// a level version's stub that a derived level replaces, the images (one
// shared controlled object however many levels a proxy is), what a custom
// file version narrows to, and its contents downloaded from the peer.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

#include <functional>

#include "orb/RemoteFile.h"
#include "repository/ConfigVersion.h"
#include "repository/Corporate.h"
#include "repository/CustomFile.h"
#include "repository/CustomFileList.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomFileVersionList.h"
#include "repository/CustomLevel.h"
#include "repository/CustomLevelVersion.h"
#include "repository/LevelCustomFileLink.h"
#include "repository/LevelCustomFileLinkList.h"
#include "repository/Role.h"
#include "repository/SecurityLevel.h"
#include "tests/fixtures/LevelProbe.h"

namespace {

using namespace diagramImages;
using Customization = CaseTables;

// Fills the shared case tables with calls and images of the customization classes and leaves the
// running to expectEachCall and expectEachImage, which give the nth case its own server and
// identifier. The identifiers declared between the tests go both into the bytes and into the
// expectations, so a field is compared with the value that was written for it. The narrowing tests
// need no server and compare pointers of one proxy seen as several classes. The last two tests
// start a fixture peer first, download through a version's proxy and then examine the calls the
// peer recorded.
const OBID other = makeId("CustomFileVersion", 80);
// A configuration version used where a level version is asked for: CustomLevelVersion is one of
// its bases, so the handle made from it is not nil.
const OBID otherLevel = makeId("ConfigVersion", 81);

// Two nil elements: a sequence whose count shows that it arrived.
const Bytes twoNil = words({2}) + nilId + nilId;

// After the call, a case gives the reply, the number when answered, the number when the server
// cannot be reached, the index, the interface, the argument bytes and the signature. For
// copyCustomFileVersions that is 0 when answered and -1 on failure, under index 12. Where the
// reply is a nil handle both numbers are 0, and the bytes sent and the 120048 are what tell the
// two rounds apart.
TEST_F(Customization, EachCallGoesOutUnderItsIndexAndAFailureGivesThePreset) {
    // Shared by the cases that pass "n" and "t": the two strings follow each other in the order of
    // the parameters.
    const Bytes nameAndType = xdrString("n") + xdrString("t");
    const CallCase cases[] = {
        {"a search without a configuration version sends the nil identifier", "CustomLevelVersion",
         [](const OBID& id) {
             // A default-made handle is accepted here and travels as the nil identifier, as the
             // third argument after name and type.
             return CustomLevelVersion(id)
                            ->searchCustomFileVersion("n", "t", ConfigVersion())
                            .isNil()
                        ? 0
                        : 1;
         },
         nilId, 0, 0, 9, "CustomLevelVersion", nameAndType + nilId,
         "searchCustomFileVersion(String const & name, FileType const & type, ConfigVersion const "
         "& "
         "configVersion)"},
        {"so does a search of the names", "CustomLevelVersion",
         [](const OBID& id) {
             // Two strings in the reply make the answered number 2; on failure the sequence is
             // empty and the count 0.
             return CustomLevelVersion(id)->searchCustomFileNames("t", ConfigVersion()).count;
         },
         words({2}) + xdrString("k5env") + xdrString("copyspecs"), 2, 0, 11, "CustomLevelVersion",
         xdrString("t") + nilId,
         "searchCustomFileNames(FileType const & type, ConfigVersion const & configVersion)"},
        {"an empty version number is sent, not refused", "CustomFileVersionList",
         [](const OBID& id) {
             // The empty number goes out as a single zero word, so the server receives a call and
             // has to answer it.
             return CustomFileVersionList(id)->find(VersionNumber()).isNil() ? 0 : 1;
         },
         nilId, 0, 0, 1, "CustomFileVersionList", words({0}), "find(VersionNumber const & nr)"},
        {"findCustomFile", "CustomLevel",
         [](const OBID& id) { return CustomLevel(id)->findCustomFile("n", "t").isNil() ? 0 : 1; },
         nilId, 0, 0, 2, "CustomLevel", nameAndType,
         "findCustomFile(String const & name, FileType const & type)"},
        {"createCustomFile", "CustomLevel",
         [](const OBID& id) { return CustomLevel(id)->createCustomFile("n", "t").isNil() ? 0 : 1; },
         nilId, 0, 0, 3, "CustomLevel", nameAndType,
         "createCustomFile(String const & name, FileType const & type)"},
        {"findCustomFileVersionLink by name", "CustomLevelVersion",
         [](const OBID& id) {
             return CustomLevelVersion(id)->findCustomFileVersionLink("n", "t").isNil() ? 0 : 1;
         },
         nilId, 0, 0, 7, "CustomLevelVersion", nameAndType,
         "findCustomFileVersionLink(String const & name, FileType const & type)"},
        {"copyCustomFileVersions", "CustomLevelVersion",
         [](const OBID& id) {
             // The argument's identifier is all that is sent of the other level version; its
             // server is not contacted.
             return CustomLevelVersion(id)->copyCustomFileVersions(CustomLevelVersion(otherLevel));
         },
         words({0}), 0, -1, 12, "CustomLevelVersion", xdrId(otherLevel),
         "copyCustomFileVersions(CustomLevelVersion const & other)"},
        {"select passes the server's int on", "CustomLevelVersion",
         [](const OBID& id) { return CustomLevelVersion(id)->select(CustomFileVersion(other)); },
         words({5}), 5, -1, 15, "CustomLevelVersion", xdrId(other),
         "select(CustomFileVersion const & version)"},
        {"find of a file list", "CustomFileList",
         [](const OBID& id) { return CustomFileList(id)->find("n", "t").isNil() ? 0 : 1; }, nilId,
         0, 0, 1, "CustomFileList", nameAndType,
         "find(String const & name, FileType const & type)"},
        {"find of a link list by name", "LevelCustomFileLinkList",
         [](const OBID& id) { return LevelCustomFileLinkList(id)->find("n", "t").isNil() ? 0 : 1; },
         nilId, 0, 0, 4, "LevelCustomFileLinkList", nameAndType,
         "find(String const & name, FileType const & type)"},
        {"copy of a custom file version", "CustomFileVersion",
         [](const OBID& id) { return CustomFileVersion(id)->copy(CustomFileVersion(other)); },
         words({0}), 0, -1, 4, "CustomFileVersion", xdrId(other),
         "copy(CustomFileVersion const & other)"},
        // The stub that a level of the same bases redeclares goes out as
        // its own; the others stay the level version's.
        {"a redeclared creation", "LevelProbe",
         [](const OBID& id) {
             // The object is a LevelProbe, but the call is made through a handle of its base. That
             // it goes out as LevelProbe's index 1 shows that the stub is chosen by the proxy's
             // real class and not by the handle's type.
             return CustomLevelVersion {
                 ORB_object(id)
                 } -> createCustomFileVersion("n", "t").isNil() ? 0 : 1;
         },
         nilId, 0, 0, 1, "LevelProbe", nameAndType,
         "createCustomFileVersion(String const & name, FileType const & type)"},
        {"a find the level does not redeclare", "LevelProbe",
         [](const OBID& id) {
             // The same kind of object through the same handle type, now with a stub the derived
             // level leaves alone: the call keeps the interface name and the index 4 of the base.
             return CustomLevelVersion {
                 ORB_object(id)
                 } -> findCustomFileVersion("n", "t").isNil() ? 0 : 1;
         },
         nilId, 0, 0, 4, "CustomLevelVersion", nameAndType,
         "findCustomFileVersion(String const & name, FileType const & type)"},
        // Sequences: empty when the call fails.
        {"customFiles",
         "CustomLevel",
         [](const OBID& id) { return CustomLevel(id)->customFiles().count; },
         twoNil,
         2,
         0,
         1,
         "CustomLevel",
         {},
         "customFiles()"},
        {"customFileVersions of a level version",
         "CustomLevelVersion",
         [](const OBID& id) { return CustomLevelVersion(id)->customFileVersions().count; },
         twoNil,
         2,
         0,
         1,
         "CustomLevelVersion",
         {},
         "customFileVersions()"},
        {"customFileVersionLinks",
         "CustomLevelVersion",
         [](const OBID& id) { return CustomLevelVersion(id)->customFileVersionLinks().count; },
         twoNil,
         2,
         0,
         2,
         "CustomLevelVersion",
         {},
         "customFileVersionLinks()"},
        {"findCustomFileNames", "CustomLevelVersion",
         [](const OBID& id) { return CustomLevelVersion(id)->findCustomFileNames("t").count; },
         words({1}) + xdrString("k5env"), 1, 0, 8, "CustomLevelVersion", xdrString("t"),
         "findCustomFileNames(FileType const & type)"},
        {"customLevelVersions",
         "CustomFileVersion",
         [](const OBID& id) { return CustomFileVersion(id)->customLevelVersions().count; },
         twoNil,
         2,
         0,
         1,
         "CustomFileVersion",
         {},
         "customLevelVersions()"},
        {"customLevelVersionLinks",
         "CustomFileVersion",
         [](const OBID& id) { return CustomFileVersion(id)->customLevelVersionLinks().count; },
         twoNil,
         2,
         0,
         2,
         "CustomFileVersion",
         {},
         "customLevelVersionLinks()"},
        {"derivedCustomFileVersions",
         "CustomFileVersion",
         [](const OBID& id) { return CustomFileVersion(id)->derivedCustomFileVersions().count; },
         twoNil,
         2,
         0,
         3,
         "CustomFileVersion",
         {},
         "derivedCustomFileVersions()"},
        {"customFileVersions of a custom file",
         "CustomFile",
         [](const OBID& id) { return CustomFile(id)->customFileVersions().count; },
         twoNil,
         2,
         0,
         1,
         "CustomFile",
         {},
         "customFileVersions()"},
        {"customFileVersions of a link list",
         "LevelCustomFileLinkList",
         [](const OBID& id) { return LevelCustomFileLinkList(id)->customFileVersions().count; },
         twoNil,
         2,
         0,
         1,
         "LevelCustomFileLinkList",
         {},
         "customFileVersions()"},
    };
    // The number of cases is deduced from the array, so a new case needs nothing but its entry.
    expectEachCall(cases);
}

// --- Images ----------------------------------------------------------------------

const OBID fileList = makeId("CustomFileList", 30);
// Read back in two places: as the custom level of a level version and as that of a custom file.
const OBID level = makeId("CustomLevel", 31);
const OBID linkList = makeId("LevelCustomFileLinkList", 32);
// Being a corporate, this object is also a security level, as the upper level of one.
const OBID upper = makeId("Corporate", 33);
// Stands in two sections of a custom file version's image, as the object of the version and as its
// custom file.
const OBID customFile = makeId("CustomFile", 34);
const OBID baseVersion = makeId("CustomFileVersion", 35);
// Likewise written twice, in the Versionable section and in the custom file's own.
const OBID versionList = makeId("CustomFileVersionList", 36);
const OBID levelVersion = makeId("CustomLevelVersion", 37);

// The sections of a level of the corporate's three bases, without its own.
Bytes threeLevels(const std::string& text) {
    // The controlled object's sections come first and once, although all three bases derive from
    // it. The rest follows in the order in which Corporate declares its bases. The four
    // identifiers differ, so reading two fields in the wrong order would show.
    return controlledObjectSections(text) + section("CustomLevel", xdrId(fileList)) +
           section("CustomLevelVersion", xdrId(level) + xdrId(linkList)) +
           section("SecurityLevel", xdrId(upper));
}

// What each of the three bases read.
void expectThreeLevels(ORB_proxy* p) {
    // Each cast reaches another base of the same proxy. The function serves both LevelProbe and
    // Corporate and knows nothing of the class itself, so it can also be used where the class's
    // own section is missing.
    expectId(as<CustomLevel_proxy>(p)->customFileList.proxy(), fileList);
    expectId(as<CustomLevelVersion_proxy>(p)->customLevel.proxy(), level);
    expectId(as<CustomLevelVersion_proxy>(p)->customFileVersionLinkList.proxy(), linkList);
    expectId(as<SecurityLevel_proxy>(p)->upperLevel.proxy(), upper);
}

// The cases depend on the order of sections: a proxy looks for the tag it expects next and posts
// 120026 when another one, or the end, is there. Fields read before that point stay filled though
// the state remains notLoaded, which is why the corporate without its own section still passes the
// check of its three bases. The last column names the section in the message and may be left out.
TEST_F(Customization, Images) {
    // The custom file comes before the version it is based on; with the two exchanged the checks
    // below would find 35 where 34 is expected.
    const Bytes ownSection = section("CustomFileVersion", xdrId(customFile) + xdrId(baseVersion));
    const ImageCase cases[] = {
        {"a security level after the four sections of its controlled object",
         "SecurityLevel",
         controlledObjectSections("level") + section("SecurityLevel", xdrId(upper)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* p) { expectId(as<SecurityLevel_proxy>(p)->upperLevel.proxy(), upper); }},
        {"a security level without its own section",
         "SecurityLevel",
         controlledObjectSections("level"),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         nothing,
         "SecurityLevel"},
        // The shared sections come once: were they read again, their tags
        // would be missing.
        {"a level of the corporate's bases",
         "LevelProbe",
         threeLevels("probe") + section("LevelProbe"),
         ORB_proxy::loaded,
         {},
         nothing,
         expectThreeLevels},
        {"the corporate reads its bases' sections in their order",
         "Corporate",
         threeLevels("Corp"),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         expectThreeLevels,
         "Corporate"},
        {"a custom file version: the remote file's tag first",
         "CustomFileVersion",
         section("RemoteFile") + versionSections("k5env 1", customFile) + ownSection,
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             CustomFileVersion_proxy* p = as<CustomFileVersion_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "k5env 1");
             EXPECT_EQ(p->status, Version::working);
             // The first comes from the version's sections, the second from the class's own. They
             // are separate fields that happen to hold one identifier here.
             expectId(p->object.proxy(), customFile);
             expectId(p->customFile.proxy(), customFile);
             expectId(p->baseCustomFileVersion.proxy(), baseVersion);
         }},
        {"a custom file version whose remote file's tag comes after the version's",
         "CustomFileVersion",
         versionSections("k5env 1", customFile) + section("RemoteFile") + ownSection,
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         [](ORB_proxy* p) { EXPECT_TRUE(as<CustomFileVersion_proxy>(p)->customFile.isNil()); }},
        {"a custom file",
         "CustomFile",
         controlledObjectSections("k5env") + section("Versionable", xdrId(versionList)) +
             section("CustomFile",
                     xdrString("k5env") + xdrString("env") + xdrId(level) + xdrId(versionList)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             CustomFile_proxy* p = as<CustomFile_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "k5env");
             EXPECT_STREQ(p->type.chars(), "env");
             // The level follows the two strings in the section, so this also shows that name and
             // type were read to their exact ends.
             expectId(p->customLevel.proxy(), level);
             expectId(p->customFileVersionList.proxy(), versionList);
         }},
        {"a link list with its links",
         "LevelCustomFileLinkList",
         controlledObjectSections("links") +
             section("ControlledList", words({0}) + nilId + words({0})) +
             section("LevelCustomFileLinkList", xdrId(levelVersion) + words({2}) +
                                                    xdrId(makeId("LevelCustomFileLink", 38)) +
                                                    xdrId(makeId("LevelCustomFileLink", 39))),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             LevelCustomFileLinkList_proxy* p = as<LevelCustomFileLinkList_proxy>(proxy);
             expectId(p->customLevelVersion.proxy(), levelVersion);
             // Fatal, since the next line takes the element at index 1, which exists from a count
             // of 2 on.
             ASSERT_EQ(p->customFileVersionLinks.count, 2);
             expectId(p->customFileVersionLinks.at(1).proxy(), makeId("LevelCustomFileLink", 39));
         }},
    };
    // Runs each case against a fresh proxy, so nothing that a failed image left behind reaches the
    // next one.
    expectEachImage(cases);
}

// No server is set up, as making a handle from an identifier sends nothing. The fields are looked
// at through proxy(), which shows them as they are and does not start a read.
TEST_F(Customization, ANewProxyHoldsNothingUntilItsImageIsRead) {
    CustomFile file(makeId("CustomFile", 1));
    EXPECT_EQ(file.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(file.proxy()->name.length(), 0);
    EXPECT_EQ(file.proxy()->type.length(), 0);
    EXPECT_TRUE(file.proxy()->customLevel.isNil());
    EXPECT_TRUE(file.proxy()->customFileVersionList.isNil());
    LevelCustomFileLinkList links(makeId("LevelCustomFileLinkList", 2));
    // A sequence member starts empty too, so going through it before the image is there finds no
    // elements.
    EXPECT_EQ(links.proxy()->customFileVersionLinks.count, 0);
    EXPECT_TRUE(links.proxy()->customLevelVersion.isNil());
}

// --- Narrowing -------------------------------------------------------------------

TEST_F(Customization, TheCorporateIsOneObjectAsEachOfItsLevels) {
    // The handles below are made from an untyped reference, so each has to find its own part of
    // the proxy at run time.
    Corporate corporate(makeId("Corporate", 1));
    Corporate_proxy* c = corporate.proxy();
    const ORB_object reference(c);
    const SecurityLevel security(reference);
    const CustomLevel custom(reference);
    ASSERT_FALSE(security.isNil());
    ASSERT_FALSE(custom.isNil());
    // The cast moves the pointer to the part belonging to that base. The narrowed handle has to
    // hold this adjusted address and not merely the one of the whole proxy.
    EXPECT_EQ(security.proxy(), static_cast<SecurityLevel_proxy*>(c));
    EXPECT_EQ(custom.proxy(), static_cast<CustomLevel_proxy*>(c));
    // The two handles point to different parts, so they can be compared only after going back to
    // the broker part. There is one of it, shared by virtual inheritance, and therefore both casts
    // must meet at the same address.
    EXPECT_EQ(static_cast<ORB_proxy*>(security.proxy()), static_cast<ORB_proxy*>(custom.proxy()));
}

TEST_F(Customization, ACustomFileVersionIsAVersionAndARemoteFile) {
    CustomFileVersion version(makeId("CustomFileVersion", 1));
    CustomFileVersion_proxy* p = version.proxy();
    // The typed pointer is given up here on purpose; what follows has to work from the proxy's
    // real class.
    const ORB_object reference(p);
    const Version asVersion(reference);
    const RemoteFile asRemoteFile(reference);
    // Narrowing to the class the proxy really has must lead back to the original pointer, with no
    // second proxy for the same identifier.
    const CustomFileVersion again(reference);
    EXPECT_EQ(asVersion.proxy(), static_cast<Version_proxy*>(p));
    EXPECT_EQ(asRemoteFile.proxy(), static_cast<RemoteFile_proxy*>(p));
    EXPECT_EQ(again.proxy(), p);
    // The two handles are of unrelated bases, yet the identifier belongs to the part they share.
    EXPECT_EQ(asRemoteFile.proxy()->obid(), asVersion.proxy()->obid());
    // A role is no custom file version, and narrowing answers with nil instead of failing. The
    // temporary role handle lives until the end of the whole expression, so its proxy is still
    // there while it is narrowed.
    EXPECT_TRUE(CustomFileVersion(ORB_object(Role(makeId("Role", 2)).proxy())).isNil());
}

// --- The fixture repository -----------------------------------------------------

using CustomFilesAtThePeer = FixtureRepositoryPeer;

const std::string customFilePath = "Corp/customFiles/k5env";
// Built from the path above at start-up; the two must stay in this order, as objects of one file
// are initialized from top to bottom.
const std::string customVersionPath = customFilePath + "/1";
// Has to equal, byte for byte, what the fixture peer sends for this version, line ends included.
const char* const contents = "K5_zoom=100;\nK5_font=Helvetica;\n";

// The file-transfer requests the peer received.
std::vector<OrbPeer::Entry> transfers(const std::vector<OrbPeer::Entry>& calls) {
    // The peer records its other requests too, such as the finding of the version. Filtering by
    // kind keeps the order of arrival and lets the tests count transfers alone.
    std::vector<OrbPeer::Entry> out;
    for (const auto& call : calls)
        if (call.number("kind") == 2)
            out.push_back(call);
    return out;
}

// Two ways lead to one version. The search begins at the project but has to end at the version
// stored under the corporate, so both rounds expect the same identifier and the same contents.
TEST_F(CustomFilesAtThePeer, AVersionFoundAtItsLevelBringsItsContentsThroughItsOwnProxy) {
    // The peer has to be running before the first remote call below.
    start();
    TestTree tree;
    const std::pair<const char*, std::function<CustomFileVersion()>> ways[] = {
        {"found at the corporate",
         [] {
             // The corporate is addressed as a level version, the base that declares the find.
             return CustomLevelVersion {
                 ORB_object(fixtureRepository::id("Corp"))
                 } -> findCustomFileVersion("k5env", "env");
         }},
        {"searched for from the project, without a configuration version",
         [] {
             // The nil configuration version is allowed here as well, this time with a peer that
             // really searches.
             return CustomLevelVersion {
                 ORB_object(fixtureRepository::id("Corp/Proj"))
                 } -> searchCustomFileVersion("k5env", "env", ConfigVersion());
         }},
    };
    for (const auto& [name, find] : ways) {
        SCOPED_TRACE(name);
        const CustomFileVersion version = find();
        // Fatal, because the lines after it go through the proxy of this handle.
        ASSERT_FALSE(version.isNil());
        EXPECT_EQ(version.proxy()->obid(), fixtureRepository::id(customVersionPath));
        // Its image came with the answer.
        EXPECT_EQ(version.proxy()->state(), ORB_proxy::loaded);
        // Read straight from the proxy without a guard, which works because the state was loaded
        // already.
        expectId(version.proxy()->customFile.proxy(), fixtureRepository::id(customFilePath));

        // The name of the way serves as the file name too, so it must not contain a slash. The
        // file exists beforehand with other contents, and the download has to replace them
        // entirely.
        const std::string target = tree.write(name, "old contents");
        EXPECT_EQ(version->downLoad(PathName(target.c_str()), RemoteFile::text, "w"), 0);
        EXPECT_EQ(readWholeFile(target), contents);
    }
    EXPECT_TRUE(posted().empty());
    const auto sent = transfers(peer->calls());
    // One transfer for each of the two ways: the second download is not answered from what the
    // first one brought.
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& transfer : sent) {
        // The request is addressed to the version itself and not to the level it was found through
        // or to its custom file.
        EXPECT_EQ(transfer.text("target_path"), customVersionPath);
        EXPECT_EQ(transfer.number("transfer"), 2) << "a download";
        EXPECT_EQ(transfer.text("args_hex"), "00000000") << "the transfer mode";
    }
}

TEST_F(CustomFilesAtThePeer, AFailedDownloadLeavesTheTargetAsItWas) {
    // The server fails after the first chunk.
    start(R"("file": {"chunks": [[0, "6e6577"], [3, ""]]})");
    TestTree tree;
    // The old contents are what a failed download must bring through unharmed.
    const std::string target = tree.write("k5env.env", "old contents");
    // Made directly from the identifier: downloading does not require that the version was found
    // through a level first.
    CustomFileVersion version(fixtureRepository::id(customVersionPath));
    EXPECT_EQ(version->downLoad(PathName(target.c_str()), RemoteFile::text, "w"), -1);
    EXPECT_FALSE(posted().empty());
    // One chunk had arrived before the failure, so a download that wrote straight into the target
    // would be noticed here.
    EXPECT_EQ(readWholeFile(target), "old contents");
    // The target is the only name left in the tree, so whatever the download may have created on
    // the way must be gone again.
    EXPECT_EQ(tree.names(), std::vector<std::string>{"k5env.env"});
    // The failed transfer is not tried a second time.
    EXPECT_EQ(transfers(peer->calls()).size(), 1u);
}

} // namespace
