// `FICompItemRef`, a stretch of a label text that names a repository item,
// so that the repository knows which items a diagram defines and uses.
//
// A reference is qualified by another reference (the class part of a
// qualified name, say), by an item, or not at all; then `scope` says where
// the name is looked up: 0 phase, 1 system, 2 file, 3 none.
#pragma once

#include "content/FIPart.h"
#include "foundation/String.h"
#include "repository/Item_handle.h"
#include "repository/WorkItem_handle.h"

class CompItemRef;
class ConfigVersion;
class FILabel;
class ItemChange;

class FICompItemRef : public FIPart {
public:
    FICompItemRef() = default;
    // Record fields only; no pointers.
    FICompItemRef(const FICompItemRef& other);
    FICompItemRef& operator=(const FICompItemRef& other);
    // State 2; enters the changed references of the destroyed reference's
    // file info.
    FICompItemRef(const FICompItemRef& destroyed, Deletion);
    // The reference factory of a load. The qualifying reference is linked
    // later (resolveQualifyingRef), once every reference exists; one whose
    // label is not found is kept unattached by the file info.
    FICompItemRef(FIFileInfo* fileInfo, const CompItemRef& handle, int copy);
    // New references in a label, created and in the changed references:
    // unqualified with a scope, qualified by an item, or by a reference
    // (whose scope they take).
    FICompItemRef(FILabel* label, const String& itemType, int scope, int nameBegin, int nameLength);
    FICompItemRef(FILabel* label, const String& itemType, const Item& qualifyingItem, int nameBegin,
                  int nameLength);
    FICompItemRef(FILabel* label, const String& itemType, FICompItemRef* qualifying, int nameBegin,
                  int nameLength);
    // Leaves every list; outside an unload a loaded reference leaves a
    // deletion record and the references it qualified become unqualified.
    ~FICompItemRef() override;

    // The change-list rule; the references this one qualifies take the same
    // state first when this one leaves state 0.
    void setState(int newState) override;
    virtual void setNameBegin(int position);
    virtual void setNameLength(int length);

    // The name stretch from the label text again; the item is left for the
    // repository to find by the new name.
    void recomputeName();
    void setQualItem(const Item& qualifyingItem);
    // Refused, with a warning, when the link would lead back to this one.
    void setQualifyingRef(FICompItemRef* qualifying);
    // Keeps `labelId`.
    void setLabel(FILabel* newLabel);
    void setScope(int newScope);
    // Links the qualifying reference that `qualifyingRefId` names, once a
    // load has made every reference. One not found, or one that would lead
    // back to this reference, is not linked and the identifier stays.
    void resolveQualifyingRef();
    // In edit mode, finds or creates the named item in the diagram's project
    // when it is not known yet; otherwise the current item.
    Item resolveItem();
    // The declaration of the item in the diagram.
    WorkItem workItem(const ConfigVersion& context);
    OBID itemId() const;
    OBID qualItemId() const;
    void shiftNameBegin(int delta);
    // After the repository renamed `changedItem` to `newName`: the name in
    // the label text follows, and the items the changes replaced are taken.
    // Sets no change state: the repository made the change already.
    void applyItemChange(const Item& changedItem, const String& newName, const ORB_Sequence<ItemChange>& changes);

    // The scope as the repository asks for an item or its declaration, and
    // as a reference reads the repository's initial scope.
    static Item::Scope toItemScope(int scope);
    static int fromItemScope(int itemScope);

    OBID labelId;
    OBID qualifyingRefId;
    String initialType;
    int scope = 3;
    Item qualItem;
    // -1: from the start of the text.
    int nameBegin = 0;
    // -1: to the end of the text.
    int nameLength = 0;
    // The name in the text, white space included.
    String spacedName;
    String name;
    Item item;
    FICompItemRef* qualifyingRef = nullptr;
    // Not owned.
    CVList<FICompItemRef> qualifiedRefs;
    FILabel* label = nullptr;

private:
    // The part of the new-reference forms that the three share.
    void joinLabel(FILabel* newLabel);
    // Whether linking `qualifying` would lead back to this reference; posts
    // the warning when it would.
    bool refusesQualifier(FICompItemRef* qualifying) const;
    void leaveQualifier();
    // Rewrites the name in the label text; false when the stretch does not
    // lie inside the text.
    bool replaceName(const String& newName);
    // The qualifying item of a copying load, moved to the target diagram.
    void carryQualItem(const CompItemRef& handle);
};

// The object record, then labelId, qualifyingRefId, initialType, scope,
// qualItem, nameBegin, nameLength, spacedName, name, item; the handles as
// bare identifiers.
ORB_ostream& operator<<(ORB_ostream& s, const FICompItemRef& r);
ORB_istream& operator>>(ORB_istream& s, FICompItemRef& r);
