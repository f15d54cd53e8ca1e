// The protocol that the diagram content and the matrix content share: load,
// copy, edit, take a new one for editing, save and follow a new version, each
// for the content `C` and its handle `held` of the diagram or matrix (a
// `Graph` or a `Matrix`), together with the steps of an attached property
// context. The content keeps its own bulk load and its own save call.
#pragma once

#include "content/ContentMessages.h"
#include "content/FileChange.h"
#include "content/FIObject.h"
#include "content/ItemDelta.h"
#include "content/PIPropInfo.h"
#include "orb/ORB_Sequence.h"
#include "repository/PropertyObject.h"

namespace contentProtocol {

using namespace contentMessages;

// Whether an attached context refused to load the properties of `given`.
template <class C, class H> bool propertiesRefused(C& content, const H& given) {
    return content.propInfo && content.propInfo->load(PropertyObject(given.proxy())) != 0;
}

template <class C> void startEditing(C& content) {
    content.editing = 1;
    if (content.propInfo)
        content.propInfo->editing = 1;
}

// Unloads what is held, then the properties and the content of `given`.
template <class C, class H> int loadHeld(C& content, H& held, const H& given) {
    if (!held.isNil())
        content.unload();
    held = given;
    if (given.isNil())
        return refuse(noObject, loadFailed, given);
    if (propertiesRefused(content, given))
        return -1;
    return content.loadContent(given, 0);
}

template <class C, class H> int loadCopyHeld(C& content, const H& held, const H& source) {
    if (source.isNil() || held.isNil())
        return refuse(noObject, loadFailed, source);
    return content.loadContent(source, 1);
}

// The load, then the remote edit; a refused edit leaves the content loaded.
template <class C, class H> int editHeld(C& content, const H& given) {
    if (given.isNil())
        return refuse(noObject, editFailed, given);
    if (content.load(given) == -1)
        return -1;
    if (given->edit() == -1)
        return -1;
    startEditing(content);
    return 0;
}

// Edit mode on `given` without a load of its content or a remote edit.
template <class C, class H> int editNewHeld(C& content, H& held, const H& given) {
    if (given.isNil())
        return refuse(noObject, editFailed, given);
    if (!held.isNil())
        content.unload();
    held = given;
    if (propertiesRefused(content, given)) {
        postMessage(ERROR, editFailed) << textOf(given);
        return -1;
    }
    startEditing(content);
    return 0;
}

// The refusals, the properties first, then the content's one call `send`
// (given the sequence for the returned deltas, it answers the call's
// result); the deltas and the settling follow a call that did not fail.
template <class C, class H, class Send> int saveHeld(C& content, const H& held, Send send) {
    if (held.isNil())
        return refuse(noObject, saveFailed, held);
    if (content.editing != 1)
        return refuse(notEditing, saveFailed, held);
    if (content.propInfo && content.propInfo->editing == 1 && content.propInfo->save() != 0)
        return -1;
    ORB_Sequence<ItemDelta> deltas;
    if (send(deltas) == -1)
        return -1;
    content.applyItemDeltas(deltas);
    content.afterSave();
    return 0;
}

// Follows the first file change of the version held, with an attached
// context, and hands the rename to every reference; nothing while none is
// held.
template <class C, class H>
void propagateHeld(C& content, H& held, const Item& item, const String& newName,
                   const ORB_Sequence<ItemChange>& itemChanges, const ORB_Sequence<FileChange>& fileChanges) {
    if (held.isNil())
        return;
    const OBID id = identifierOf(held);
    for (int i = 0; i < fileChanges.count; ++i) {
        if (fileChanges.at(i).oldVersion == id) {
            held = H(fileChanges.at(i).newVersion);
            content.rebindPropInfo();
            break;
        }
    }
    content.propagateToComponents(item, newName, itemChanges);
}

} // namespace contentProtocol
