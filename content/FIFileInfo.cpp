// The content container: unloading, leaving edit mode, the finds by handle,
// and the clean-up of the change lists after a save or without one.
#include "content/FIFileInfo.h"

#include "content/ChangeLists.h"
#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "content/PIPropInfo.h"
#include "foundation/ValueSet.h"
#include "platform/FreeMemory.h"
#include "repository/Component.h"
#include "repository/Diagram.h"
#include "repository/DiagramPart.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"

FIFileInfo::~FIFileInfo() {
    if (propInfo)
        propInfo->fileInfo = nullptr;
    FIFileInfo::unload();
}

void FIFileInfo::unload() {
    editing = 0;
    unloading = 1;
    const bool held = !components.isEmpty();
    dropChanges();
    // Newest first: each component then leaves its lists from their ends.
    // Out of `components` before it goes, so no component can be met twice.
    while (!components.isEmpty()) {
        FIComponent* last = components.last();
        components.removeLastOf(last);
        // Its destructor need not look for it in the list again.
        leaving = last;
        delete last;
        leaving = nullptr;
    }
    components.resize(0);
    componentIndex.clear();
    unattached.deleteAll();
    itemRefIndex.clear();
    if (propInfo)
        propInfo->quit();
    unloading = 0;
    // A large diagram's parts would otherwise stay resident as free heap.
    if (held)
        platform::returnFreeMemory();
}

int FIFileInfo::quit() {
    if (editing != 1)
        return 0;
    const Diagram held = diagram();
    // Without a diagram there is no server to end the edit: a failure too.
    if (held.isNil() || held.proxy()->quit() != 0)
        return -1;
    editing = 0;
    return 0;
}

FIComponent* FIFileInfo::findComponent(const Component& handle) {
    return componentIndex.find(components, identifierOf(handle));
}

FIProperty* FIFileInfo::findProperty(const PropertyValue& handle) {
    PropertyValue_proxy* image = handle.proxy();
    if (!image)
        return nullptr;
    image->guardAccess();
    FIPart* part = findPartOf(image->object);
    return part ? findNamed(part->properties, image->obid()) : nullptr;
}

void FIFileInfo::rebindPropInfo() {
    if (propInfo)
        propInfo->object = PropertyObject(diagram().proxy());
}

void FIFileInfo::attachPropInfo(PIPropInfo* newPropInfo) {
    if (newPropInfo == propInfo)
        return;
    if (propInfo) {
        propInfo->fileInfo = nullptr;
        propInfo->object = PropertyObject();
    }
    propInfo = newPropInfo;
    if (!newPropInfo)
        return;
    // A context attached elsewhere leaves that content first, so that no
    // content keeps a pointer to a context another one drives.
    if (newPropInfo->fileInfo && newPropInfo->fileInfo != this)
        newPropInfo->fileInfo->propInfo = nullptr;
    if (!newPropInfo->object.isNil()) {
        newPropInfo->fileInfo = nullptr;
        newPropInfo->quit();
    }
    newPropInfo->fileInfo = this;
    newPropInfo->editing = 0;
    rebindPropInfo();
}

FIPart* FIFileInfo::findPartOf(const PropertyObject& owner) {
    if (owner.isNil())
        return nullptr;
    const DiagramPart part(rttiCast<DiagramPart_proxy>(owner.proxy()));
    return part.isNil() ? nullptr : findPart(part);
}

void FIFileInfo::dropChanges() {
    dropRecords(changedLabels);
    dropRecords(changedItemRefs);
    dropRecords(changedProperties);
}

void FIFileInfo::afterSave() {
    settle(changedProperties);
    ValueSet<OBID> removedLabels(hashOBID);
    drainFromLast(changedLabels, [&removedLabels](FILabel* label) {
        if (label->state == 2) {
            removedLabels.add(label->id);
            delete label;
        } else {
            label->setState(0);
            label->stored = 1;
        }
    });
    settle(changedItemRefs);
    if (removedLabels.count() == 0)
        return;
    // A label whose text was emptied left a record under its own identifier;
    // once that record is saved the label is gone from the repository.
    for (int c = 0; c < components.count(); ++c) {
        const CVList<FILabel>& labels = components[c]->labels;
        for (int l = 0; l < labels.count(); ++l) {
            FILabel* label = labels[l];
            if (label->stored == 1 && label->state == 0 && removedLabels.contains(label->id))
                label->stored = 0;
        }
    }
}

FIProperty* FIFileInfo::makeProperty(const PropertyValue& handle, int copy) {
    return new FIProperty(this, handle, copy);
}
