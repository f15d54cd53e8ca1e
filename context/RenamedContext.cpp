/*
 * Moves the client context's position along when the current system or file gets another item.
 * Construction takes a snapshot of the level ids, the current versions and the type and item of
 * their owners. `follow` then finds the versions under the new items by the recorded types, writes
 * their ids into the snapshot and hands it back to the context. The phase is the exception: it is
 * asked of the context at the time of the call.
 */
#include "context/RenamedContext.h"

#include "context/ClientContext.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"

namespace {

// The type and item of the system or file a current version is of; left
// empty when there is none.
template <class O> void keepOwner(const O& owner, String& type, Item& item) {
    if (owner.isNil())
        return;
    owner.proxy()->guardAccess();
    type = owner.proxy()->type;
    item = owner.proxy()->item;
}

// The version `find` finds in `parent`, else (no parent, nothing found) `kept`.
template <class P, class V, class Find> V successor(const P& parent, const V& kept, Find find) {
    // The test comes first because the finders passed in dereference the parent's proxy.
    if (parent.isNil())
        return kept;
    const V found = find(parent);
    return found.isNil() ? kept : found;
}

} // namespace

RenamedContext::RenamedContext() {
    ClientContext* context = ClientContext::global();
    ids_ = context->currentLevelIds();
    system_ = context->currentSystem();
    if (!system_.isNil()) {
        system_.proxy()->guardAccess();
        keepOwner(System(system_.proxy()->system), systemType_, systemItem_);
    }
    file_ = context->currentFile();
    if (!file_.isNil()) {
        file_.proxy()->guardAccess();
        keepOwner(File(file_.proxy()->file), fileType_, fileItem_);
    }
}

void RenamedContext::follow(const Item& newSystemItem, const Item& newFileItem) {
    ClientContext* context = ClientContext::global();
    // Starts as the recorded version, so that a file change alone is still looked up in a system.
    SystemVersion system = system_;
    if (!newSystemItem.isNil()) {
        system = successor(context->currentPhase(), system_, [&](const PhaseVersion& phase) {
            return phase.proxy()->findSystemVersion(newSystemItem, systemType_);
        });
        if (!system.isNil())
            ids_.changeAt(5, system.proxy()->obid().text());
    }
    if (!newFileItem.isNil()) {
        // Searches the system chosen above, so the system step has to come first when both items
        // changed.
        const FileVersion file = successor(system, file_, [&](const SystemVersion& parent) {
            return parent.proxy()->findFileVersion(newFileItem, fileType_);
        });
        if (!file.isNil())
            ids_.changeAt(6, file.proxy()->obid().text());
    }
    // With both items nil the context is left alone; one given item is enough to set the ids, even
    // if its lookup fell back to the kept version.
    if (!newSystemItem.isNil() || !newFileItem.isNil())
        context->setLevelIds(ids_);
}
