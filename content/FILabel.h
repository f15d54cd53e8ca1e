// `FILabel`, one text of a component (a name, an attribute list, an event).
//
// Whether the label exists in the repository follows its text: emptying the
// text leaves a deletion record when the label was stored, and a new text
// brings it back under the same identifier.
#pragma once

#include "content/FIPart.h"
#include "foundation/String.h"

class CompLabel;
class FICompItemRef;
class FIComponent;

class FILabel : public FIPart {
public:
    FILabel() = default;
    // Record fields only: no references, no component.
    FILabel(const FILabel& other);
    FILabel& operator=(const FILabel& other);
    // Stored, state 2; enters the changed labels of the destroyed label's
    // file info.
    FILabel(const FILabel& destroyed, Deletion);
    // The label factory of a load. A label whose component is not found is
    // kept unattached by the file info.
    FILabel(FIFileInfo* fileInfo, const CompLabel& handle, int copy);
    // A new empty label on the component: unchanged and in no change list,
    // so an empty label is never sent.
    FILabel(FIComponent* component, const String& labelType);
    // Destroys the references, leaves the component and the changed labels;
    // a stored label leaves a deletion record unless the content unloads.
    ~FILabel() override;

    // A request for 3 also marks and recomputes every reference, as the text
    // may have changed under them; an unchanged label that is not stored
    // stays unchanged.
    void setState(int newState) override;
    // Refused for the current component, without a file info, or for a
    // component of another content.
    virtual void setComponent(FIComponent* newComponent);
    // An empty text drops the references and properties and removes the
    // label from the repository; a text on an emptied label brings it back.
    virtual void setValue(const String& text);
    void setType(const String& labelType);

    OBID componentId;
    String type;
    String value;
    // 1 while the label exists in the repository.
    int stored = 0;
    // Owned.
    CVList<FICompItemRef> itemRefs;
    FIComponent* component = nullptr;

private:
    // The deletion record of this label waiting in the changed labels, or
    // null.
    FILabel* waitingDeletion() const;
};

// The object record, then componentId, type, value, stored.
ORB_ostream& operator<<(ORB_ostream& s, const FILabel& r);
ORB_istream& operator>>(ORB_istream& s, FILabel& r);
