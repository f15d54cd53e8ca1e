// The texts of components: their change states, the rule by which the text
// decides whether the label exists in the repository, and their record.
#include "content/FILabel.h"

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FIFileInfo.h"
#include "content/FIProperty.h"
#include "orb/ORB_streamOperators.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"

namespace {

// Every new label's identifier carries it.
const String& labelClassName() {
    static const String name("CompLabel");
    return name;
}

} // namespace

// Copies no links: itemRefs stays empty and component null, so the source's component does not
// learn of the copy.
FILabel::FILabel(const FILabel& other)
    : FIPart(other), componentId(other.componentId), type(other.type), value(other.value), stored(other.stored) {}

FILabel& FILabel::operator=(const FILabel& other) {
    if (this != &other) {
        FIPart::operator=(other);
        componentId = other.componentId;
        type = other.type;
        value = other.value;
        stored = other.stored;
    }
    return *this;
}

FILabel::FILabel(const FILabel& destroyed, Deletion)
    : FIPart(destroyed, deletion), componentId(destroyed.componentId), type(destroyed.type),
      value(destroyed.value), stored(1) {
    // The record puts itself in the list, which is why callers can create one with new and drop
    // the pointer.
    if (destroyed.fileInfo)
        destroyed.fileInfo->changedLabels.append(this);
}

FILabel::FILabel(FIFileInfo* fileInfo, const CompLabel& handle, int copy)
    : FIPart(fileInfo, identifierOf(handle), copy) {
    // Without a file info nothing is read from the handle: type and value stay empty and stored
    // stays 0.
    if (!fileInfo)
        return;
    FIComponent* found = nullptr;
    if (CompLabel_proxy* image = handle.proxy()) {
        image->guardAccess();
        type = sharedTypeName(image->type);
        value = image->value;
        // componentId is taken from the object found, so it names the component as held here even
        // if the handle's identifier differs.
        found = fileInfo->findComponent(image->component);
        // A label whose component is not loaded keeps the record's name of it.
        componentId = found ? found->id : identifierOf(image->component);
    }
    if (found) {
        found->labels.append(this);
        component = found;
    } else {
        fileInfo->unattached.append(this);
    }
    // A copy arrives here as created: the repository does not hold it yet, so it must wait in the
    // changed labels. A label merely read is stored and waits in no list.
    if (state != 0) {
        stored = 0;
        fileInfo->changedLabels.append(this);
    } else {
        stored = 1;
    }
}

// Being unchanged and not stored, the label stays out of the changed labels until setValue gives
// it a first text and moves it to state 1.
FILabel::FILabel(FIComponent* component, const String& labelType)
    : FIPart(component->fileInfo, labelClassName()), componentId(component->id), type(labelType),
      component(component) {
    component->labels.append(this);
    setState(0);
}

FILabel::~FILabel() {
    while (!itemRefs.isEmpty())
        itemRefs.deleteAt(0);
    if (component)
        component->labels.remove(this);
    if (!fileInfo)
        return;
    // A state other than 0 means the changed labels point at this object, so it must leave them
    // before it is gone.
    if (state != 0)
        fileInfo->changedLabels.remove(this);
    // An emptied label has its record waiting already: a second one would
    // ask the repository to remove the label twice.
    if (!fileInfo->unloading && state != 1 && stored && !waitingDeletion())
        new FILabel(*this, deletion);
}

// The references are handled before the test on stored, so they are marked even when the label
// itself stays unchanged.
void FILabel::setState(int newState) {
    if (newState == 3) {
        for (int i = 0; i < itemRefs.count(); ++i) {
            itemRefs[i]->setState(3);
            itemRefs[i]->recomputeName();
        }
    }
    // A label the repository does not hold cannot be modified there.
    if (state == 0 && newState == 3 && !stored)
        return;
    applyChangeRule(this, newState, fileInfo ? &fileInfo->changedLabels : nullptr);
}

void FILabel::setComponent(FIComponent* newComponent) {
    if (newComponent == component || !fileInfo || !newComponent || newComponent->fileInfo != fileInfo)
        return;
    // A label is listed in exactly one place, its component's labels or the unattached ones, so it
    // leaves that place before entering the new one.
    if (component)
        component->labels.remove(this);
    else
        fileInfo->unattached.remove(this);
    newComponent->labels.append(this);
    component = newComponent;
    componentId = newComponent->id;
    setState(3);
}

// The old text, the new text and stored decide together. A stored "A" set to empty leaves a
// deletion record and state 0; setting "B" then deletes that record and gives state 3. A label
// never stored goes from state 1 back to 0, and no record is made.
void FILabel::setValue(const String& text) {
    if (text.length() != 0) {
        if (value.length() != 0) {
            if (text != value) {
                value = text;
                setState(3);
            }
            return;
        }
        value = text;
        if (!stored) {
            setState(1);
            return;
        }
        // Emptied since the last save: the label comes back as modified and
        // its removal is not sent.
        if (fileInfo) {
            if (FILabel* record = waitingDeletion())
                fileInfo->changedLabels.removeAndDelete(record);
        }
        setState(3);
        return;
    }
    // Emptying an empty label stops here, so it cannot add a second deletion record.
    if (value.length() == 0)
        return;
    while (!itemRefs.isEmpty())
        itemRefs.deleteAt(0);
    while (!properties.isEmpty())
        properties.deleteAt(0);
    if (fileInfo) {
        if (state != 0)
            fileInfo->changedLabels.remove(this);
        // The record copies the fields, so it is made before value is cleared and still carries
        // the old text.
        if (stored)
            new FILabel(*this, deletion);
    }
    value = String();
    setState(0);
}

// The type is not compared first, so setting the same one again also marks a stored label and its
// references.
void FILabel::setType(const String& labelType) {
    type = labelType;
    setState(3);
}

// Reads fileInfo without a test; both callers check it first. A record shares the label's id, and
// state 2 tells it from the label itself.
FILabel* FILabel::waitingDeletion() const {
    const CVList<FILabel>& changed = fileInfo->changedLabels;
    for (int i = 0; i < changed.count(); ++i)
        if (changed[i]->state == 2 && changed[i]->id == id)
            return changed[i];
    return nullptr;
}

ORB_ostream& operator<<(ORB_ostream& s, const FILabel& r) {
    return s << static_cast<const FIObject&>(r) << r.componentId << r.type << r.value << r.stored;
}
// Must read the fields in the order the output operator writes them.
ORB_istream& operator>>(ORB_istream& s, FILabel& r) {
    return s >> static_cast<FIObject&>(r) >> r.componentId >> r.type >> r.value >> r.stored;
}
