// `PIPropItemRef`, a stretch of a property's value text that names a
// repository item. `scope` says where the name is looked up: 0 phase,
// 1 system, 2 file, 3 none.
#pragma once

#include "content/PIObject.h"
#include "foundation/String.h"
#include "repository/Item_handle.h"

class PIProperty;
class PropertyItemRef;

class PIPropItemRef : public PIObject {
public:
    PIPropItemRef() = default;
    // Record fields only; the item as a handle of the source's item
    // identifier; no owner and no property.
    PIPropItemRef(const PIPropItemRef& other);
    PIPropItemRef& operator=(const PIPropItemRef& other);
    // Enters the changed references of the destroyed reference's owner.
    PIPropItemRef(const PIPropItemRef& destroyed, Deletion);
    // The factory form of a load: the fields from the image and the
    // qualifying item from the server (one call). The reference joins the
    // property its `propertyId` names; the owner keeps one that names no
    // property of it.
    PIPropItemRef(PIPropInfo* owner, const PropertyItemRef& handle, int copy);
    // New references in a property, created: unqualified with a scope, or
    // qualified by an item (scope 3).
    PIPropItemRef(PIProperty* property, const String& type, int scope, int nameBegin,
                  int nameLength);
    PIPropItemRef(PIProperty* property, const String& type, const Item& qualItem, int nameBegin,
                  int nameLength);
    // Leaves its property (or the owner's references without one) and the
    // changed references; a loaded one leaves a deletion record unless the
    // owner is unloading.
    ~PIPropItemRef() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    // The change-list rule with the owner's changed references.
    void setState(int newState) override;
    virtual void setNameBegin(int position);
    virtual void setNameLength(int length);
    virtual OBID itemId() const;

    void setScope(int newScope);
    // The name from the property's value again; forgets the item.
    void recomputeName();
    // While the owner edits an object: the item named, found or created in
    // the project of the object's item keeper when not known yet. Otherwise,
    // and without a keeper or project, the current item.
    Item resolveItem();

    OBID propertyId;
    String type;
    int scope = 3;
    Item qualItem;
    // -1: from the start of the value.
    int nameBegin = 0;
    // -1: to the end of the value.
    int nameLength = 0;
    String spacedName;
    String name;
    Item item;
    PIProperty* property = nullptr;

private:
    // The part of the new-reference forms that the two share.
    void joinProperty(PIProperty* owning);
};

// The object record, then propertyId, type, scope, qualItem, nameBegin,
// nameLength, spacedName, name, item; the handles as bare identifiers.
ORB_ostream& operator<<(ORB_ostream& s, const PIPropItemRef& r);
ORB_istream& operator>>(ORB_istream& s, PIPropItemRef& r);
