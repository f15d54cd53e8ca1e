// Item references inside property values: how they find their property and
// their item, how they cut their names, and their record.
#include "content/PIPropItemRef.h"

#include "content/ChangeLists.h"
#include "content/FICompItemRef.h"
#include "content/FIObject.h"
#include "content/NameStretch.h"
#include "content/PIPropInfo.h"
#include "content/PIProperty.h"
#include "orb/ORB_streamOperators.h"
#include "repository/Item.h"
#include "repository/ItemKeeper.h"
#include "repository/Project.h"
#include "repository/PropertyItemRef.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"

// The property pointer keeps its null default, so destroying the copy leaves the source property's
// list alone.
PIPropItemRef::PIPropItemRef(const PIPropItemRef& other)
    : RTTI(), PIObject(other), propertyId(other.propertyId), type(other.type), scope(other.scope),
      qualItem(other.qualItem), nameBegin(other.nameBegin), nameLength(other.nameLength),
      spacedName(other.spacedName), name(other.name), item(other.itemId()) {}

// Only the record fields change: the target stays in the list of its own property, whose pointer
// is not assigned even though propertyId is.
PIPropItemRef& PIPropItemRef::operator=(const PIPropItemRef& other) {
    if (this != &other) {
        PIObject::operator=(other);
        propertyId = other.propertyId;
        type = other.type;
        scope = other.scope;
        qualItem = other.qualItem;
        nameBegin = other.nameBegin;
        nameLength = other.nameLength;
        spacedName = other.spacedName;
        name = other.name;
        item = Item(other.itemId());
    }
    return *this;
}

// Called from the destructor while the fields can still be copied. The property pointer stays
// null, so the record joins the changed references but no property's list.
PIPropItemRef::PIPropItemRef(const PIPropItemRef& destroyed, Deletion)
    : PIObject(destroyed, deletion), propertyId(destroyed.propertyId), type(destroyed.type),
      scope(destroyed.scope), qualItem(destroyed.qualItem), nameBegin(destroyed.nameBegin),
      nameLength(destroyed.nameLength), spacedName(destroyed.spacedName), name(destroyed.name),
      item(destroyed.itemId()) {
    if (destroyed.propInfo)
        destroyed.propInfo->changedItemRefs.append(this);
}

PIPropItemRef::PIPropItemRef(PIPropInfo* owner, const PropertyItemRef& handle, int copy)
    : PIObject(owner, identifierOf(handle), copy) {
    if (PropertyItemRef_proxy* image = handle.proxy()) {
        image->guardAccess();
        propertyId = identifierOf(image->property);
        type = image->initialType;
        scope = FICompItemRef::fromItemScope(image->initialScope);
        qualItem = image->qualItem();
        nameBegin = image->nameBegin;
        nameLength = image->nameLength;
    }
    if (!owner)
        return;
    // The search also matches source identifiers, so a copied reference whose image names the
    // original property still finds the created copy. The properties must therefore be made before
    // their references.
    if (PIProperty* found = owner->findProperty(PropertyValue(propertyId))) {
        found->itemRefs.append(this);
        property = found;
        // After a match by source identifier the two identifiers differ; from here the reference
        // carries that of the property it really sits in.
        propertyId = found->id;
    } else {
        owner->unattachedRefs.append(this);
    }
    if (state != 0)
        owner->changedItemRefs.append(this);
    // Comes after the property is set, because the name is cut from its value; an unattached
    // reference cuts from an empty text.
    recomputeName();
}

// The owning property is dereferenced for its context before the body runs, so it must not be
// null; the context itself may be.
PIPropItemRef::PIPropItemRef(PIProperty* owning, const String& type, int scope, int nameBegin,
                             int nameLength)
    : PIObject(owning->propInfo, "PropertyItemRef"), type(type), scope(scope), nameBegin(nameBegin),
      nameLength(nameLength) {
    joinProperty(owning);
}

PIPropItemRef::PIPropItemRef(PIProperty* owning, const String& type, const Item& qualItem,
                             int nameBegin, int nameLength)
    : PIObject(owning->propInfo, "PropertyItemRef"), type(type), scope(3), qualItem(qualItem),
      nameBegin(nameBegin), nameLength(nameLength) {
    joinProperty(owning);
}

// Shared end of both new-reference constructors. It enters the changed references without testing
// the state, since a new reference is always a change to save.
void PIPropItemRef::joinProperty(PIProperty* owning) {
    property = owning;
    propertyId = owning->id;
    owning->itemRefs.append(this);
    if (propInfo)
        propInfo->changedItemRefs.append(this);
    recomputeName();
}

PIPropItemRef::~PIPropItemRef() {
    if (property)
        property->itemRefs.remove(this);
    if (!propInfo)
        return;
    // Mirrors the load constructor, which puts a reference in unattachedRefs exactly when it found
    // no property.
    if (!property)
        propInfo->unattachedRefs.remove(this);
    if (state != 0)
        propInfo->changedItemRefs.remove(this);
    // State 1 marks a created reference, which the server has never seen, so its removal needs no
    // record. The record is made last, after this object has left the lists.
    if (!propInfo->unloading && state != 1)
        new PIPropItemRef(*this, deletion);
}

const std::type_info& PIPropItemRef::typeInfo() const {
    return typeid(PIPropItemRef);
}

void* PIPropItemRef::castTo(const std::type_info& type) {
    return RTTI::castThrough<PIPropItemRef, PIObject>(this, type);
}

void PIPropItemRef::setState(int newState) {
    applyChangeRule(this, state, newState, propInfo ? &propInfo->changedItemRefs : nullptr);
}

void PIPropItemRef::setNameBegin(int position) {
    moveStretch(*this, &PIPropItemRef::nameBegin, position);
}

void PIPropItemRef::setNameLength(int length) {
    moveStretch(*this, &PIPropItemRef::nameLength, length);
}

// The scope plays no part in cutting the name, so only the change state follows; an equal scope
// does not mark the reference modified.
void PIPropItemRef::setScope(int newScope) {
    if (newScope == scope)
        return;
    scope = newScope;
    setState(3);
}

OBID PIPropItemRef::itemId() const {
    return identifierOf(item);
}

// The item belonged to the old name, so it is dropped before the new one is cut; resolveItem looks
// it up again on demand.
void PIPropItemRef::recomputeName() {
    item = Item();
    cutNameStretch(property ? property->value : String(), nameBegin, nameLength, spacedName, name);
}

// A known item is returned at once, and an empty name is never looked up. The test for editing
// matters because the lookup below can create an item in the project.
Item PIPropItemRef::resolveItem() {
    if (!item.isNil() || name.length() == 0 || !propInfo || propInfo->editing != 1 ||
        propInfo->object.isNil())
        return item;
    const ItemKeeper keeper = propInfo->object->itemKeeper();
    if (keeper.isNil())
        return item;
    const Project project = keeper->project();
    if (project.isNil())
        return item;
    // The answer is kept in the field, so later calls skip the server until recomputeName clears
    // it.
    item = project->findCreateItem(name, type, qualItem);
    return item;
}

ORB_ostream& operator<<(ORB_ostream& s, const PIPropItemRef& r) {
    return s << static_cast<const PIObject&>(r) << r.propertyId << r.type << r.scope
             << identifierOf(r.qualItem) << r.nameBegin << r.nameLength << r.spacedName << r.name
             << r.itemId();
}

// The handles travel as identifiers, so they are read into locals and turned into handles only
// when the whole record arrived. The property pointer is not part of the record and stays as it
// was.
ORB_istream& operator>>(ORB_istream& s, PIPropItemRef& r) {
    OBID qualItem, item;
    s >> static_cast<PIObject&>(r) >> r.propertyId >> r.type >> r.scope >> qualItem >>
        r.nameBegin >> r.nameLength >> r.spacedName >> r.name >> item;
    if (!s.failed()) {
        r.qualItem = Item(qualItem);
        r.item = Item(item);
    }
    return s;
}
