// What a system version holds (file, group and corporate links, file
// references and their lists), corporate groups, models and saved groups:
// their images section by section, the owner's number, the projects they
// answer, the calls whose bytes or failure results matter, and the handle
// arguments refused as nil.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"

#include <string>

#include "repository/ConfigVersion.h"
#include "repository/ControlledObject.h"
#include "repository/Corporate.h"
#include "repository/CorporateGroup.h"
#include "repository/CorporateGroupVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/Group.h"
#include "repository/GroupVersion.h"
#include "repository/Item.h"
#include "repository/ItemKeeper.h"
#include "repository/Model.h"
#include "repository/ModelList.h"
#include "repository/Project.h"
#include "repository/SavedGroup.h"
#include "repository/SavedGroupFileLink.h"
#include "repository/SavedGroupVersion.h"
#include "repository/System.h"
#include "repository/SystemCorporateLink.h"
#include "repository/SystemCorporateLinkList.h"
#include "repository/SystemFileLink.h"
#include "repository/SystemFileLinkList.h"
#include "repository/SystemFileReference.h"
#include "repository/SystemFileReferenceList.h"
#include "repository/SystemGroupLink.h"
#include "repository/SystemGroupLinkList.h"
#include "repository/SystemVersion.h"

namespace {

using namespace diagramImages;

using SystemLinksAndGroups = CaseTables;

// Each constant has a number of its own, so two references read in the wrong order show up as a
// wrong identifier even when their classes agree. Where a class appears twice, the second one
// serves for lists, or for telling a referred object from the owner.
const OBID corporateId = makeId("Corporate", 1);
const OBID projectId = makeId("Project", 2);
const OBID systemId = makeId("System", 3);
const OBID systemVersionId = makeId("SystemVersion", 4);
const OBID fileId = makeId("File", 5);
const OBID fileVersionId = makeId("FileVersion", 6);
const OBID groupId = makeId("Group", 7);
const OBID groupVersionId = makeId("GroupVersion", 8);
const OBID corporateGroupId = makeId("CorporateGroup", 9);
const OBID corporateGroupVersionId = makeId("CorporateGroupVersion", 10);
const OBID savedGroupId = makeId("SavedGroup", 11);
const OBID savedGroupVersionId = makeId("SavedGroupVersion", 12);
const OBID configVersionId = makeId("ConfigVersion", 13);
const OBID otherSystemId = makeId("System", 14);
const OBID fileLinkId = makeId("SystemFileLink", 15);
const OBID otherFileLinkId = makeId("SystemFileLink", 16);
const OBID groupLinkId = makeId("SystemGroupLink", 17);
const OBID otherGroupLinkId = makeId("SystemGroupLink", 18);
const OBID corporateLinkId = makeId("SystemCorporateLink", 19);
const OBID referenceId = makeId("SystemFileReference", 20);
const OBID otherReferenceId = makeId("SystemFileReference", 21);
const OBID modelId = makeId("Model", 22);
const OBID otherFileVersionId = makeId("FileVersion", 23);

// An XDR opaque of no bytes is a single zero length word. Placed after an identifier in an answer,
// it stands for a reference that comes without its image.
const Bytes anObject = xdrOpaque(Bytes());

// The sections of a list before its kind's: no new-child rights, no owner,
// no objects.
Bytes listSections(const std::string& text) {
    // The three values must stay in this order, since nothing but position tells the two zero
    // words apart: one stands before the owner's identifier and one after it.
    return controlledObjectSections(text) + section("ControlledList", words({0}) + nilId + words({0}));
}

// The LinkList section has no contents, yet its tag is part of the image. File and group link
// lists have it; corporate link and file reference lists are built from listSections() alone.
Bytes linkListSections(const std::string& text) {
    return listSections(text) + section("LinkList");
}

// The system version, system and project a list or link names, in that order.
const Bytes ownedBySystemVersion = xdrId(systemVersionId) + xdrId(systemId) + xdrId(projectId);

// The status is the first word of the reference's own section: the tests read 1 back as selected
// and 2 as fixed. The referred system and the owning system have different identifiers, so mixing
// them up is noticed.
Bytes referenceImage(uint32_t status) {
    return controlledObjectSections("Orders.cad") +
           section("SystemFileReference", words({status}) + xdrString("Orders") + xdrString("cad") +
                                              xdrId(fileId) + xdrId(otherSystemId) +
                                              xdrId(configVersionId) + ownedBySystemVersion);
}

// ItemFinder and ItemKeeper contribute a tag and no data, but both must stand before the version's
// own section. The image is shared by the table of images and by the test that loads it through a
// call.
Bytes savedGroupVersionImage() {
    return controlledObjectSections("SG1 2") + section("ItemFinder") + section("ItemKeeper") +
           section("SavedGroupVersion", words({2}) + xdrString("second") + words({1700000000}) +
                                            xdrString("ann") + xdrId(savedGroupId) +
                                            xdrId(systemId) + xdrId(projectId));
}

// The three words in the middle are the creation time, the reserved flag and the reserve time.
// They lie between the creator and the reserving user, so a slip of one field would spoil the
// strings after them as well.
const Bytes modelFields = xdrString("M1") + xdrString("uml") + xdrString("ann") +
                          words({1600000000, 1, 1700000000}) + xdrString("bob") +
                          xdrString("review");

// Compares the number of members first, then the identifiers position by position, so the order
// counts. An empty list matches an empty vector. The casts are there because the sequence counts
// in int and the vector in size_t.
template <class H> bool holds(const ORB_Sequence<H>& list, const std::vector<OBID>& ids) {
    if (list.count != static_cast<int>(ids.size()))
        return false;
    for (size_t i = 0; i < ids.size(); ++i)
        if (list.at(static_cast<int>(i)).proxy()->obid() != ids[i])
            return false;
    return true;
}

// --- Images --------------------------------------------------------------------

TEST_F(SystemLinksAndGroups, EachImageReadsItsSectionsInOrder) {
    // The columns are the case's name, the class to make, the bytes to unpack, the state and the
    // message numbers expected, a step that prepares the proxy, and the check. A last string,
    // where given, names the section whose absence is reported.
    const ImageCase cases[] = {
        {"a file reference: its own status, the names, six references",
         "SystemFileReference",
         referenceImage(2),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemFileReference_proxy* p = as<SystemFileReference_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "Orders.cad");
             EXPECT_EQ(p->status, SystemFileReference::fixed);
             EXPECT_STREQ(p->name.chars(), "Orders");
             EXPECT_STREQ(p->type.chars(), "cad");
             // The three referred objects come first in the section and the three owners after
             // them; the referred system is number 14 and the owning one number 3.
             expectId(p->referredFile.proxy(), fileId);
             expectId(p->referredSystem.proxy(), otherSystemId);
             expectId(p->referredConfigVersion.proxy(), configVersionId);
             expectId(p->systemVersion.proxy(), systemVersionId);
             expectId(p->system.proxy(), systemId);
             expectId(p->project.proxy(), projectId);
         }},
        {"a file reference whose status breaks off keeps the old one",
         "SystemFileReference",
         controlledObjectSections("Orders.cad") + section("SystemFileReference", Bytes{0, 0}),
         ORB_proxy::notLoaded,
         {120010},
         [](ORB_proxy* p) {
             // The section holds two of the four bytes a status word needs. Setting a status
             // beforehand lets the check see that the failed read has not stored anything in its
             // place.
             as<SystemFileReference_proxy>(p)->status = SystemFileReference::selected;
         },
         [](ORB_proxy* p) {
             EXPECT_EQ(as<SystemFileReference_proxy>(p)->status, SystemFileReference::selected);
         }},
        {"a file link: the link status, then the file first",
         "SystemFileLink",
         controlledObjectSections("Orders") + section("LinkObject", words({LinkObject::fixed})) +
             section("SystemFileLink", xdrId(fileId) + xdrId(fileVersionId) + ownedBySystemVersion),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemFileLink_proxy* p = as<SystemFileLink_proxy>(proxy);
             // This value is read from the LinkObject section, before the link's own section
             // begins, which is why the two sections are built separately above.
             EXPECT_EQ(p->status_, LinkObject::fixed);
             expectId(p->file.proxy(), fileId);
             expectId(p->fileVersion.proxy(), fileVersionId);
             expectId(p->systemVersion.proxy(), systemVersionId);
             expectId(p->project.proxy(), projectId);
         }},
        {"a corporate link has no link status",
         "SystemCorporateLink",
         controlledObjectSections("CG1") +
             section("SystemCorporateLink", xdrId(corporateGroupId) +
                                                xdrId(corporateGroupVersionId) + ownedBySystemVersion),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemCorporateLink_proxy* p = as<SystemCorporateLink_proxy>(proxy);
             // With no LinkObject section in the image, the corporate group must be read straight
             // after the shared sections; looking for a link status here would meet the wrong tag.
             expectId(p->corporateGroup.proxy(), corporateGroupId);
             expectId(p->corporateGroupVersion.proxy(), corporateGroupVersionId);
             expectId(p->system.proxy(), systemId);
         }},
        {"a file link list: system, system version, the links, project",
         "SystemFileLinkList",
         linkListSections("files") +
             section("SystemFileLinkList", xdrId(systemId) + xdrId(systemVersionId) +
                                               ids({fileLinkId, otherFileLinkId}) + xdrId(projectId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemFileLinkList_proxy* p = as<SystemFileLinkList_proxy>(proxy);
             // This kind puts the system before the system version and the project behind the
             // links, so its section is spelled out and cannot use ownedBySystemVersion.
             expectId(p->system.proxy(), systemId);
             expectId(p->systemVersion.proxy(), systemVersionId);
             EXPECT_TRUE(holds(p->fileVersionLinks, {fileLinkId, otherFileLinkId}));
             expectId(p->project.proxy(), projectId);
         }},
        {"a group link list: the links first",
         "SystemGroupLinkList",
         linkListSections("groups") +
             section("SystemGroupLinkList", ids({groupLinkId}) + ownedBySystemVersion),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemGroupLinkList_proxy* p = as<SystemGroupLinkList_proxy>(proxy);
             // The sequence carries its own count, so reading has to stop after one link for the
             // system version, system and project behind it to come out right.
             EXPECT_TRUE(holds(p->groupVersionLinks, {groupLinkId}));
             expectId(p->systemVersion.proxy(), systemVersionId);
             expectId(p->system.proxy(), systemId);
             expectId(p->project.proxy(), projectId);
         }},
        {"a corporate link list: the links first",
         "SystemCorporateLinkList",
         listSections("corporate groups") +
             section("SystemCorporateLinkList", ids({corporateLinkId}) + ownedBySystemVersion),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemCorporateLinkList_proxy* p = as<SystemCorporateLinkList_proxy>(proxy);
             // The image has no LinkList tag, unlike that of the file and group link lists, and
             // the links are still followed by the same three owners.
             EXPECT_TRUE(holds(p->corporateGroupVersionLinks, {corporateLinkId}));
             expectId(p->systemVersion.proxy(), systemVersionId);
             expectId(p->project.proxy(), projectId);
         }},
        {"a file reference list: the references first",
         "SystemFileReferenceList",
         listSections("references") +
             section("SystemFileReferenceList",
                     ids({referenceId, otherReferenceId}) + ownedBySystemVersion),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemFileReferenceList_proxy* p = as<SystemFileReferenceList_proxy>(proxy);
             // Two different references in a known order: a list read backwards, or one member
             // repeated, would fail.
             EXPECT_TRUE(holds(p->fileReferences, {referenceId, otherReferenceId}));
             expectId(p->system.proxy(), systemId);
         }},
        {"a list of no members empties the one held",
         "SystemFileReferenceList",
         listSections("references") + section("SystemFileReferenceList", ids({}) + ownedBySystemVersion),
         ORB_proxy::loaded,
         {},
         [](ORB_proxy* p) {
             // The proxy is given one member first. Without it, a count of 0 afterwards could not
             // be told from a list that was never read.
             const SystemFileReference held(referenceId);
             as<SystemFileReferenceList_proxy>(p)->fileReferences =
                 ORB_Sequence<SystemFileReference>(&held, 1);
         },
         [](ORB_proxy* p) {
             EXPECT_EQ(as<SystemFileReferenceList_proxy>(p)->fileReferences.count, 0);
         }},
        {"a list whose members break off keeps the ones held",
         "SystemGroupLinkList",
         linkListSections("groups") +
             section("SystemGroupLinkList", words({3}) + xdrId(otherGroupLinkId)),
         ORB_proxy::notLoaded,
         {120010},
         [](ORB_proxy* p) {
             // The image promises three members and delivers one, a different link from the one
             // held here. Finding the held link afterwards shows that the field is not replaced
             // piece by piece while members are still being read.
             const SystemGroupLink held(groupLinkId);
             as<SystemGroupLinkList_proxy>(p)->groupVersionLinks =
                 ORB_Sequence<SystemGroupLink>(&held, 1);
         },
         [](ORB_proxy* p) {
             EXPECT_TRUE(holds(as<SystemGroupLinkList_proxy>(p)->groupVersionLinks, {groupLinkId}));
         }},
        {"a corporate group: its own corporate after the shared sections' nil one",
         "CorporateGroup",
         controlledObjectSections("CG1") +
             section("CorporateGroup", xdrString("CG1") + xdrId(savedGroupId) + xdrId(projectId) +
                                           xdrId(corporateId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             CorporateGroup_proxy* p = as<CorporateGroup_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "CG1");
             expectId(p->savedGroup.proxy(), savedGroupId);
             expectId(p->project.proxy(), projectId);
             // The unqualified name finds the field of CorporateGroup_proxy, filled from the last
             // identifier of the group's own section.
             expectId(p->corporate.proxy(), corporateId);
             // The base has a field of the same name, reached only by qualifying it. The shared
             // sections carry nil for it, and reading the group's own corporate must not write it.
             EXPECT_TRUE(p->RepositoryObject_proxy::corporate.isNil());
         }},
        {"a corporate group version: a plain number, a date in seconds, the file versions",
         "CorporateGroupVersion",
         controlledObjectSections("CG1 3") +
             section("CorporateGroupVersion",
                     words({3}) + xdrString("first") + words({1700000000}) +
                         xdrId(savedGroupVersionId) + ids({fileVersionId, otherFileVersionId}) +
                         xdrId(corporateGroupId) + xdrId(corporateId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             CorporateGroupVersion_proxy* p = as<CorporateGroupVersion_proxy>(proxy);
             // The number is a bare word in the image, with the comment's string between it and
             // the date; 1700000000 is likewise a single word of seconds.
             EXPECT_EQ(p->versionNumber, 3);
             EXPECT_STREQ(p->comments.chars(), "first");
             EXPECT_EQ(p->createTime.seconds(), 1700000000);
             expectId(p->savedGroupVersion.proxy(), savedGroupVersionId);
             // Two further identifiers follow this sequence, so the checks on the corporate group
             // and corporate below also show that its count was respected.
             EXPECT_TRUE(holds(p->fileVersions, {fileVersionId, otherFileVersionId}));
             expectId(p->corporateGroup.proxy(), corporateGroupId);
             expectId(p->corporate.proxy(), corporateId);
         }},
        {"a corporate group version listing no file versions",
         "CorporateGroupVersion",
         controlledObjectSections("CG1 1") +
             section("CorporateGroupVersion", words({1}) + xdrString("") + words({0}) + nilId +
                                                  ids({}) + nilId + nilId),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             CorporateGroupVersion_proxy* p = as<CorporateGroupVersion_proxy>(proxy);
             EXPECT_EQ(p->versionNumber, 1);
             // An empty sequence is a zero count and nothing else. Reading must go on to the two
             // nil identifiers behind it and still end as loaded, without a message.
             EXPECT_EQ(p->fileVersions.count, 0);
             EXPECT_TRUE(p->savedGroupVersion.isNil());
         }},
        {"a model: the shared sections once, then its eight fields",
         "Model",
         controlledObjectSections("M1") + section("Model", modelFields),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             Model_proxy* p = as<Model_proxy>(proxy);
             // text comes from the shared sections and name_ from the model's own. Both are "M1"
             // here, and the test after this one tells them apart by leaving the shared sections
             // out.
             EXPECT_STREQ(p->text.chars(), "M1");
             EXPECT_STREQ(p->name_.chars(), "M1");
             EXPECT_STREQ(p->type.chars(), "uml");
             EXPECT_STREQ(p->creator.chars(), "ann");
             EXPECT_EQ(p->createTime.seconds(), 1600000000);
             EXPECT_EQ(p->reserved, 1);
             EXPECT_EQ(p->reserveTime.seconds(), 1700000000);
             EXPECT_STREQ(p->reserveUser.chars(), "bob");
             EXPECT_STREQ(p->reserveComments.chars(), "review");
         }},
        {"a model list",
         "ModelList",
         listSections("models") + section("ModelList", ids({modelId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* p) { EXPECT_TRUE(holds(as<ModelList_proxy>(p)->models, {modelId})); }},
        {"a saved group",
         "SavedGroup",
         controlledObjectSections("SG1") +
             section("SavedGroup", xdrString("SG1") + xdrId(corporateGroupId) + xdrId(groupId) +
                                       xdrId(systemId) + xdrId(projectId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SavedGroup_proxy* p = as<SavedGroup_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "SG1");
             // Five fields without a count or a status: the name, then the corporate group, group,
             // system and project in that order.
             expectId(p->corporateGroup.proxy(), corporateGroupId);
             expectId(p->group.proxy(), groupId);
             expectId(p->system.proxy(), systemId);
             expectId(p->project.proxy(), projectId);
         }},
        {"a saved group version: the keeper's tags, then a plain number and a date",
         "SavedGroupVersion",
         savedGroupVersionImage(),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SavedGroupVersion_proxy* p = as<SavedGroupVersion_proxy>(proxy);
             EXPECT_EQ(p->versionNumber, 2);
             EXPECT_STREQ(p->comments.chars(), "second");
             EXPECT_EQ(p->createTime.seconds(), 1700000000);
             EXPECT_STREQ(p->creator.chars(), "ann");
             expectId(p->savedGroup.proxy(), savedGroupId);
             expectId(p->system.proxy(), systemId);
             // The plain name is taken by the project() method, so the field has an underscore. A
             // later test expects project() to hand out what the image put there.
             expectId(p->project_.proxy(), projectId);
         }},
        {"a saved group version without the keeper's tag",
         "SavedGroupVersion",
         controlledObjectSections("SG1 2") + section("ItemFinder"),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         nothing,
         "ItemKeeper"},
        {"a saved group file link: a repository object's section, then its own",
         "SavedGroupFileLink",
         section("RepositoryObject", xdrString("Orders") + nilId) +
             section("SavedGroupFileLink", xdrId(fileVersionId) + xdrId(savedGroupVersionId) +
                                               xdrId(systemId) + xdrId(projectId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SavedGroupFileLink_proxy* p = as<SavedGroupFileLink_proxy>(proxy);
             // Only the RepositoryObject section stands before the link's own. Reading the
             // sections of a controlled object here would fail at the first tag it expected and
             // did not find.
             EXPECT_STREQ(p->text.chars(), "Orders");
             expectId(p->fileVersion.proxy(), fileVersionId);
             expectId(p->savedGroupVersion.proxy(), savedGroupVersionId);
             expectId(p->system.proxy(), systemId);
             expectId(p->project.proxy(), projectId);
         }},
    };
    expectEachImage(cases);
}

TEST_F(SystemLinksAndGroups, AModelReadsTheSharedSectionsOnlyWhenTheImageHasNotYet) {
    Model model(modelId);
    Model_proxy* p = model.proxy();
    // Only the model's own section goes into the image. If the shared sections were read in spite
    // of the mark set below, their tags would be missing and the unpacking would fail.
    const Bytes own = section("Model", modelFields);
    PackedObject image(1);
    image.writeFragment(own.data(), static_cast<int>(own.size()));
    // As when another base of the same object has read them already.
    EXPECT_TRUE(image.vbases.add(static_cast<ControlledObject_proxy*>(p)));
    // Unpacking is called directly on the proxy, with no server involved, so the set of bases
    // already read comes from the line above and nowhere else.
    p->unpack(image);
    EXPECT_FALSE(image.failed());
    EXPECT_STREQ(p->name_.chars(), "M1");
    EXPECT_STREQ(p->reserveComments.chars(), "review");
    // The text belongs to the shared sections, which were skipped; its being empty shows that they
    // were left alone and not filled from elsewhere.
    EXPECT_EQ(p->text.length(), 0u);
    EXPECT_TRUE(posted().empty());
}

// --- Narrowing -------------------------------------------------------------------

TEST_F(SystemLinksAndGroups, AFoundFileReferenceIsNoFileVersionAndComesWithItsImage) {
    ScriptedServer server;
    serve(server);
    // The answer is an identifier followed by an image as an opaque, here with status 1. One
    // answer is scripted, so the test has nothing to give to a second call.
    server.then(answerOk(resultBytes(xdrId(referenceId) + xdrOpaque(referenceImage(1)))));
    const SystemVersion version(systemVersionId);
    const SystemFileReference found = version->findFileReference("Orders", "cad");
    ASSERT_FALSE(found.isNil());
    const ORB_object reference(found.proxy());
    // Both narrowings start from the same untyped reference, so the different outcomes depend on
    // the class asked for alone.
    EXPECT_TRUE(FileVersion(reference).isNil());
    EXPECT_FALSE(SystemFileReference(reference).isNil());
    // The state is checked before any field is read, so it must have been set by the reply to the
    // find and not by a later access.
    EXPECT_EQ(found.proxy()->state(), ORB_proxy::loaded);
    EXPECT_EQ(found->status, SystemFileReference::selected);
    expectId(found->referredFile.proxy(), fileId);
    // Still the find alone: the narrowings and the two field reads were answered from the proxy.
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());
}

// --- The owner and the projects -----------------------------------------------------

TEST_F(SystemLinksAndGroups, GroupsAndModelsAskTheServerForTheirOwnerEvenThroughABaseHandle) {
    // The handle is a ControlledObject whatever the identifier's class, so the answer depends on
    // the override in the object's own proxy class.
    const auto owner = [](const OBID& id) { return ControlledObject(ORB_object(id))->ownerId(); };
    // After the call come the answer's bytes, the value expected, the value on failure, the
    // operation's number, the interface, the argument bytes and the signature. For the corporate
    // group, a word of 77 must come back as 77, a failed call as -1, and the request must be
    // operation 3.
    const CallCase cases[] = {
        {"a corporate group", "CorporateGroup", owner, words({77}), 77, -1, 3, "CorporateGroup",
         {}, "ownerId()"},
        {"a corporate group version", "CorporateGroupVersion", owner, words({78}), 78, -1, 4,
         "CorporateGroupVersion", {}, "ownerId()"},
        {"a model", "Model", owner, words({79}), 79, -1, 7, "Model", {}, "ownerId()"},
    };
    expectEachCall(cases);
}

TEST_F(SystemLinksAndGroups, ASavedGroupAndAFileReferenceAnswerTheirOwnerFromTheIdentifier) {
    ScriptedServer server;
    serve(server);
    // The loop variable is a copy, so changing the identifier below leaves the shared constants as
    // they were.
    for (OBID id : {savedGroupId, referenceId}) {
        SCOPED_TRACE(id.className.chars());
        id.user2 = 42;
        // The 42 is put into the identifier's user2 field just above and nowhere else. With no
        // call recorded, that field is the source of the owner's number.
        EXPECT_EQ(ControlledObject(ORB_object(id))->ownerId(), 42);
    }
    EXPECT_TRUE(server.calls.empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(SystemLinksAndGroups, AGroupVersionAsksForItsProjectTheGroupHasItCached) {
    ScriptedServer server;
    serve(server);
    const CorporateGroupVersion version(corporateGroupVersionId);
    // The same question twice, with an answer scripted for each: the version does not keep the
    // project, so two calls must be recorded, both with operation 2.
    for (int i = 0; i < 2; ++i) {
        server.then(answerOk(resultBytes(xdrId(projectId) + anObject)));
        expectId(version->project().proxy(), projectId);
    }
    ASSERT_EQ(server.calls.size(), 2u);
    for (const Bytes& call : server.calls)
        EXPECT_TRUE(endsWith(recordBody(call), xdrId(corporateGroupVersionId) +
                                                   callTail(2, "CorporateGroupVersion", {})));

    // Dropping the two earlier calls lets the count of 1 below apply to the group alone.
    server.calls.clear();
    server.then(answerOk(resultBytes(xdrOpaque(
        controlledObjectSections("CG1") +
        section("CorporateGroup", xdrString("CG1") + nilId + xdrId(projectId) + nilId)))));
    const CorporateGroup group(corporateGroupId);
    group->guardAccess();
    expectId(group->project.proxy(), projectId);
    // The first guardAccess() fetched the image through operation 0. This one finds the group
    // loaded and must send nothing, which the single recorded call confirms.
    group->guardAccess();
    expectId(group->project.proxy(), projectId);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(0, "CorporateGroup", {})));
    EXPECT_TRUE(posted().empty());
}

TEST_F(SystemLinksAndGroups, ASavedGroupVersionsProjectComesFromItsImageAlsoThroughTheKeeper) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(xdrOpaque(savedGroupVersionImage()))));
    const SavedGroupVersion version(savedGroupVersionId);
    // Nothing has loaded the version yet, so project() itself has to fetch the image first. The
    // result is held by reference because its address is compared further down.
    const Project& project = version->project();
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(0, "SavedGroupVersion", {})));
    expectId(project.proxy(), projectId);
    const ItemKeeper keeper(ORB_object(version.proxy()));
    ASSERT_FALSE(keeper.isNil());
    // Compares addresses, not identifiers: through the keeper the very same field must come back,
    // not another handle to the same project.
    EXPECT_EQ(&keeper->project(), &project);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());

    // This image stops after the shared sections, so the tag expected next is missing. The load
    // fails with one message, 120026, and the project is nil.
    server.then(answerOk(resultBytes(xdrOpaque(controlledObjectSections("SG1 3")))));
    // A different identifier is needed, because the version used above is already loaded and would
    // answer without asking the server.
    const SavedGroupVersion unloadable(makeId("SavedGroupVersion", 30));
    EXPECT_TRUE(ItemKeeper(ORB_object(unloadable.proxy()))->project().isNil());
    EXPECT_EQ(numbers(), std::vector<int>{120026});
}

// --- Calls -----------------------------------------------------------------------------

TEST_F(SystemLinksAndGroups, TheseCallsGoOutWithTheseBytesAndFailWithTheirPresets) {
    // An identifier with an empty image is enough for a handle that is not nil, which nilIsZero()
    // turns into 1.
    const Bytes aModel = xdrId(modelId) + anObject;
    // Operations returning int are answered with one word; 0 is their success, against a preset of
    // -1 on failure.
    const Bytes ok = words({0});
    // The interface column matters as much as the number: two of these calls are made on a derived
    // handle and must still go out under the name of a base.
    const CallCase cases[] = {
        {"a model list finds by name and type, in that order", "ModelList",
         [](const OBID& id) { return nilIsZero(ModelList(ORB_object(id))->find("M1", "uml")); },
         aModel, 1, 0, 1, "ModelList", xdrString("M1") + xdrString("uml"),
         "find(String const & name, String const & type)"},
        {"so does the corporate", "Corporate",
         [](const OBID& id) { return nilIsZero(Corporate(ORB_object(id))->findModel("M1", "uml")); },
         aModel, 1, 0, 16, "Corporate", xdrString("M1") + xdrString("uml"),
         "findModel(String const & name, String const & type)"},
        {"a model's rename is the remote operation itself", "Model",
         [](const OBID& id) { return Model(ORB_object(id))->name("M2"); }, ok, 0, -1, 2, "Model",
         xdrString("M2"), "name(String const & newName)"},
        // 1 for the directory the server names, 0 for ".".
        {"a model's directory", "Model",
         [](const OBID& id) {
             return std::string(Model(ORB_object(id))->repositoryDirectory().chars()) == "." ? 0 : 1;
         },
         xdrString("/srv/models/M1"), 1, 0, 6, "Model", {}, "repositoryDirectory()"},
        {"makeFixed", "SystemFileReference",
         [](const OBID& id) { return SystemFileReference(ORB_object(id))->makeFixed(); }, ok, 0,
         -1, 2, "SystemFileReference", {}, "makeFixed()"},
        {"makeFixed to a version", "SystemFileReference",
         [](const OBID& id) {
             // The overload with a version is operation 3 and sends its identifier; the one
             // without arguments is operation 2 and sends nothing.
             return SystemFileReference(ORB_object(id))->makeFixed(FileVersion(fileVersionId));
         },
         ok, 0, -1, 3, "SystemFileReference", xdrId(fileVersionId),
         "makeFixed(FileVersion const & version)"},
        {"makeSelected", "SystemFileReference",
         [](const OBID& id) { return SystemFileReference(ORB_object(id))->makeSelected(); }, ok, 0,
         -1, 4, "SystemFileReference", {}, "makeSelected()"},
        {"a file link's status is the link object's", "SystemFileLink",
         [](const OBID& id) { return SystemFileLink(ORB_object(id))->status(LinkObject::fixed); },
         ok, 0, -1, 1, "LinkObject", words({0x00000001}),
         "status(LinkObject::LinkStatus newStatus)"},
        {"toCorporateStub sends an empty comment", "SavedGroupVersion",
         [](const OBID& id) {
             // The empty comment still takes a zero length word. Then comes the name "G": length 1
             // and the byte 0x47, padded with three zero bytes to a full XDR word.
             return nilIsZero(SavedGroupVersion(ORB_object(id))->toCorporateStub("", "G"));
         },
         xdrId(corporateGroupVersionId) + anObject, 1, 0, 5, "SavedGroupVersion",
         words({0x00000000, 0x00000001, 0x47000000}),
         "toCorporateStub(String const & comment, String const & name)"},
        {"a saved group file link locks as a repository object", "SavedGroupFileLink",
         [](const OBID& id) { return SavedGroupFileLink(ORB_object(id))->lockForWrite("edit"); },
         ok, 0, -1, 1, "RepositoryObject", xdrString("edit"),
         "lockForWrite(String const & reason)"},
    };
    expectEachCall(cases);
}

TEST_F(SystemLinksAndGroups, ANilHandleIsRefusedBeforeAnythingIsSent) {
    // Handles made from bare identifiers will do, because the refusal must come before the
    // object's image or any remote operation is needed.
    const SystemFileLinkList fileLinks(makeId("SystemFileLinkList", 40));
    const SystemGroupLinkList groupLinks(makeId("SystemGroupLinkList", 41));
    const SystemCorporateLinkList corporateLinks(makeId("SystemCorporateLinkList", 42));
    const SystemFileReference reference(referenceId);
    const CorporateGroup corporateGroup(corporateGroupId);
    const SavedGroup savedGroup(savedGroupId);
    // Each entry holds a call that yields true when the failure value came back, and the argument
    // name the message must give. The lambdas refer to the handles above, which therefore have to
    // outlive the check at the end.
    const NilCase cases[] = {
        {"a file link by version", [&] { return fileLinks->find(FileVersion()).isNil(); },
         "version"},
        {"a file link by file", [&] { return fileLinks->find(File()).isNil(); }, "file"},
        {"a file link by item", [&] { return fileLinks->find(Item(), "cad").isNil(); }, "item"},
        {"a group link by version", [&] { return groupLinks->find(GroupVersion()).isNil(); },
         "version"},
        {"a group link by group", [&] { return groupLinks->find(Group()).isNil(); }, "group"},
        {"a corporate link by version",
         [&] { return corporateLinks->find(CorporateGroupVersion()).isNil(); }, "object"},
        {"a corporate link by group", [&] { return corporateLinks->find(CorporateGroup()).isNil(); },
         "object"},
        {"makeFixed to no version", [&] { return reference->makeFixed(FileVersion()) == -1; },
         "version"},
        {"a corporate group's removeVersion",
         [&] { return corporateGroup->removeVersion(CorporateGroupVersion()) == -1; }, "cgv"},
        {"a saved group's removeVersion",
         [&] { return savedGroup->removeVersion(SavedGroupVersion()) == -1; }, "sgv"},
    };
    expectEachRefused(cases);
}

} // namespace
