// The members of the content container and of components that deal with
// labels and item references: their finds, factories, the items a save
// reports and the hand-over of an item rename.
#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FIFileInfo.h"
#include "content/FILabel.h"
#include "content/ItemDelta.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/Item.h"

FILabel* FIFileInfo::findLabel(const CompLabel& handle) {
    CompLabel_proxy* image = handle.proxy();
    if (!image)
        return nullptr;
    image->guardAccess();
    FIComponent* component = findComponent(image->component);
    return component ? findNamed(component->labels, image->obid()) : nullptr;
}

FICompItemRef* FIFileInfo::findItemRef(const CompItemRef& handle) {
    const OBID& id = identifierOf(handle);
    if (id.isNil())
        return nullptr;
    // The walk below is what a load would repeat for every qualified
    // reference; a reference that the index names alone and that sits in a
    // label of a component of this content is what the walk would find.
    if (FICompItemRef* only = itemRefIndex.sole(id)) {
        const FILabel* label = only->label;
        const FIComponent* component = label ? label->component : nullptr;
        if (component && component->fileInfo == this && label->itemRefs.contains(only) &&
            component->labels.contains(label))
            return only;
    }
    for (int c = components.count() - 1; c >= 0; --c) {
        const CVList<FILabel>& labels = components[c]->labels;
        for (int l = labels.count() - 1; l >= 0; --l)
            if (FICompItemRef* found = findNamed(labels[l]->itemRefs, id))
                return found;
    }
    return nullptr;
}

FILabel* FIFileInfo::makeLabel(const CompLabel& handle, int copy) {
    return new FILabel(this, handle, copy);
}

FICompItemRef* FIFileInfo::makeItemRef(const CompItemRef& handle, int copy) {
    return new FICompItemRef(this, handle, copy);
}

void FIFileInfo::applyItemDeltas(const ORB_Sequence<ItemDelta>& deltas) {
    for (int d = 0; d < deltas.count; ++d) {
        const ItemDelta& delta = deltas.at(d);
        for (int r = 0; r < changedItemRefs.count(); ++r) {
            if (changedItemRefs[r]->id == delta.itemRefId) {
                changedItemRefs[r]->item = Item(delta.itemId);
                break;
            }
        }
    }
}

void FIFileInfo::propagateToComponents(const Item& item, const String& newName,
                                       const ORB_Sequence<ItemChange>& changes) {
    for (int c = 0; c < components.count(); ++c) {
        const CVList<FILabel>& labels = components[c]->labels;
        for (int l = 0; l < labels.count(); ++l) {
            const CVList<FICompItemRef>& refs = labels[l]->itemRefs;
            for (int r = 0; r < refs.count(); ++r)
                refs[r]->applyItemChange(item, newName, changes);
        }
    }
}

FILabel* FIComponent::findLabel(const String& labelType) {
    for (int i = labels.count() - 1; i >= 0; --i)
        if (labels[i]->type == labelType)
            return labels[i];
    return nullptr;
}
