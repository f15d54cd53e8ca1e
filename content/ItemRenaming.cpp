// The client half of a renaming of the references to an item through an item
// finder. It lives beside the records of the repository's reply, which the
// repository library only declares; the local work it asks for does not
// read them (repository/local/ItemRenames.h).
#include "content/ItemRenaming.h"

#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "context/ClientContext.h"
#include "context/RenamedContext.h"
#include "repository/ConfigVersion.h"
#include "repository/Diagram.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/PhaseVersion.h"
#include "repository/VersionClientHalf.h"
#include "repository/local/ItemRenames.h"
#include "repository/local/LocalPaths.h"

Item findChangedItem(const Item& item, const ORB_Sequence<ItemChange>& changes) {
    const OBID id = item.isNil() ? OBID() : item.proxy()->obid();
    for (int i = 0; i < changes.count; ++i)
        if (OBID::compare(changes.at(i).oldItem, id) == 0)
            return Item(changes.at(i).newItem);
    return Item();
}

int ItemFinder_proxy::renameRefs(const Item& ref, const String& newSpacedName, int useOld,
                                 const ConfigVersion& context,
                                 const ORB_Sequence<Diagram>& lockedFiles,
                                 ORB_Sequence<ItemChange>& changedItems,
                                 ORB_Sequence<FileChange>& fileChanges) {
    // Every message names the item and the context: neither may be nil.
    if (refusedAsNil(ref, "ref") || refusedAsNil(context, "context"))
        return -1;
    const MessageMark mark;
    PhaseVersion phaseVersion;
    if (renamingPhaseVersion(*this, context, phaseVersion) == -1 || mark.anyErrorSince())
        return renameFailed(ref, newSpacedName, context);

    const int depth = ClientContext::global()->currentLevel();
    if (depth == 5 || depth == 6) {
        RenamedContext current;
        const int result = renameRefsStub(ref, newSpacedName, useOld, context, lockedFiles,
                                          changedItems, fileChanges);
        if (result != 0)
            return result;
        const Item& systemItem = current.systemItem();
        const Item& fileItem = current.fileItem();
        current.follow(systemItem.isNil() ? Item() : findChangedItem(systemItem, changedItems),
                       fileItem.isNil() ? Item() : findChangedItem(fileItem, changedItems));
    } else if (renameRefsStub(ref, newSpacedName, useOld, context, lockedFiles, changedItems,
                              fileChanges) == -1) {
        return -1;
    }
    // A success that names no replaced item leaves no successor to ask for
    // its decompositions.
    if (changedItems.count == 0)
        return 0;
    const Item renamed(changedItems.at(0).newItem);
    if (renamed.isNil())
        return 0;
    return renameDecompositionPaths(phaseVersion, ref, renamed, context);
}

int ItemFinder_proxy::renameRefs(const Item& ref, const String& newSpacedName, int useOld,
                                 const ConfigVersion& context) {
    const ORB_Sequence<Diagram> lockedFiles;
    ORB_Sequence<ItemChange> changedItems;
    ORB_Sequence<FileChange> fileChanges;
    return renameRefs(ref, newSpacedName, useOld, context, lockedFiles, changedItems,
                      fileChanges);
}
