// The property editing context: its loads in one call, the local changes,
// the save in one call, and the attachment to a content.
#include "content/PIPropInfo.h"

#include <vector>

#include "content/ChangeLists.h"
#include "content/ContentMessages.h"
#include "content/FIFileInfo.h"
#include "content/FIObject.h"
#include "content/ItemDelta.h"
#include "content/PIPropItemRef.h"
#include "content/PIProperty.h"
#include "repository/Diagram.h"
#include "repository/ItemProperties.h"
#include "repository/PropertyItemRef.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"
#include "repository/WorkItem.h"

using namespace contentMessages;

namespace {

// The object the item properties belong to; nil for nil item properties
// and when the server gives none.
PropertyObject workItemOf(const ItemProperties& source) {
    if (source.isNil())
        return PropertyObject();
    const WorkItem item = source->workItem();
    return PropertyObject(item.proxy());
}

} // namespace

PIPropInfo::~PIPropInfo() {
    if (fileInfo)
        fileInfo->propInfo = nullptr;
    PIPropInfo::quit();
}

const std::type_info& PIPropInfo::typeInfo() const {
    return typeid(PIPropInfo);
}

void* PIPropInfo::isA(const std::type_info& type) {
    return castTo(type);
}

void* PIPropInfo::castTo(const std::type_info& type) {
    return RTTI::castThrough<PIPropInfo, RTTI>(this, type);
}

bool PIPropInfo::refusedByAttachment(const PropertyObject& source) {
    if (!fileInfo)
        return false;
    const Diagram diagram = fileInfo->diagram();
    const ORB_proxy* held = diagram.proxy();
    const ORB_proxy* given = source.proxy();
    return given != held;
}

void PIPropInfo::quit() {
    unloading = 1;
    if (!fileInfo && !object.isNil() && editing == 1)
        object->quit();
    dropRecords(changedProperties);
    dropRecords(changedItemRefs);
    // Each off the list before it goes: a quit that its destructor starts
    // does not find it again.
    while (!properties.isEmpty())
        properties.deleteAt(0);
    while (!unattachedRefs.isEmpty())
        unattachedRefs.deleteAt(0);
    object = PropertyObject();
    editing = 0;
    unloading = 0;
}

int PIPropInfo::loadCopy(const PropertyObject& source) {
    // A nil source names nothing to copy, whether or not an object is held.
    if (source.isNil())
        return refuse(noObject, loadFailed, source);
    if (object.isNil())
        return refuse(noObject, loadFailed, source);
    return loadContent(source, 1);
}

int PIPropInfo::loadCopy(const ItemProperties& source) {
    return loadCopy(workItemOf(source));
}

int PIPropInfo::load(const PropertyObject& source) {
    if (refusedByAttachment(source))
        return -1;
    if (!object.isNil())
        quit();
    object = source;
    if (source.isNil())
        return refuse(noObject, loadFailed, source);
    return loadContent(source, 0);
}

int PIPropInfo::load(const ItemProperties& source) {
    return load(workItemOf(source));
}

int PIPropInfo::edit(const PropertyObject& source) {
    if (refusedByAttachment(source))
        return -1;
    if (source.isNil())
        return refuse(noObject, editFailed, source);
    if (load(source) == -1)
        return -1;
    const MessageMark mark;
    if (source->edit() == -1)
        return failedOperation(mark, editFailed, source);
    editing = 1;
    return 0;
}

int PIPropInfo::edit(const ItemProperties& source) {
    return edit(workItemOf(source));
}

int PIPropInfo::editNew(const PropertyObject& source) {
    if (refusedByAttachment(source))
        return -1;
    if (source.isNil())
        return refuse(noObject, editFailed, source);
    if (!object.isNil())
        quit();
    object = source;
    const MessageMark mark;
    if (source->edit() == -1)
        return failedOperation(mark, editFailed, source);
    editing = 1;
    return 0;
}

int PIPropInfo::save() {
    if (object.isNil())
        return refuse(noObject, saveFailed, object);
    if (editing != 1)
        return refuse(notEditing, saveFailed, object);
    ORB_Sequence<PIProperty> propertyValues;
    ORB_Sequence<PIPropItemRef> itemRefValues;
    fillFromLast(propertyValues, changedProperties);
    fillFromLast(itemRefValues, changedItemRefs);
    // The references take no items from the deltas: the next load gives them.
    ORB_Sequence<ItemDelta> deltas;
    const MessageMark mark;
    if (object->saveProperties(propertyValues, itemRefValues, deltas) == -1)
        return failedOperation(mark, saveFailed, object);
    afterSave();
    return 0;
}

PIProperty* PIPropInfo::findProperty(const PropertyValue& handle) {
    return findNamed(properties, identifierOf(handle));
}

PIProperty* PIPropInfo::findProperty(const String& name) {
    for (int i = properties.count() - 1; i >= 0; --i)
        if (properties[i]->name == name)
            return properties[i];
    return nullptr;
}

PIProperty* PIPropInfo::makeProperty(const PropertyValue& handle, int copy) {
    return new PIProperty(this, handle, copy);
}

PIProperty* PIPropInfo::newProperty(const String& name, const String& value) {
    return new PIProperty(this, name, value);
}

String PIPropInfo::getProperty(const String& name) {
    const PIProperty* found = findProperty(name);
    return found ? found->value : String();
}

void PIPropInfo::changeProperty(const String& name, const String& value) {
    if (value.length() == 0) {
        removeProperty(name);
    } else if (PIProperty* found = findProperty(name)) {
        found->setValue(value);
    } else {
        newProperty(name, value);
    }
}

void PIPropInfo::removeProperty(const String& name) {
    delete findProperty(name);
}

PIPropItemRef* PIPropInfo::findItemRef(const PropertyItemRef& handle) {
    const OBID& id = identifierOf(handle);
    if (id.isNil())
        return nullptr;
    for (int p = properties.count() - 1; p >= 0; --p)
        if (PIPropItemRef* found = findNamed(properties[p]->itemRefs, id))
            return found;
    return nullptr;
}

PIPropItemRef* PIPropInfo::makeItemRef(const PropertyItemRef& handle, int copy) {
    return new PIPropItemRef(this, handle, copy);
}

int PIPropInfo::loadContent(const PropertyObject& source, int copy) {
    if (source.isNil())
        return -1;
    ORB_Sequence<PropertyValue> values;
    ORB_Sequence<PropertyItemRef> refs;
    const MessageMark mark;
    // The server's notes on a load it answered are shown, not a failure; a
    // reply the broker could not read is one.
    if (source->loadProperties(values, refs) == -1 || mark.anyErrorSince(120))
        return failedOperation(mark, loadFailed, source);
    const MessageMark making;
    // Every property before any reference, so that each reference finds
    // its property as it is made.
    std::vector<PIProperty*> madeProperties;
    std::vector<PIPropItemRef*> madeRefs;
    for (int i = values.count - 1; i >= 0; --i)
        madeProperties.push_back(makeProperty(values.at(i), copy));
    for (int i = refs.count - 1; i >= 0; --i)
        madeRefs.push_back(makeItemRef(refs.at(i), copy));
    if (!making.anyErrorSince())
        return 0;
    // A property whose image, or a reference whose image or qualifying item,
    // could not be had holds less than the repository does; nothing of this
    // load stays, so that no save can send it short (a reference without its
    // qualifier would lose it on the server). What was held before stays.
    const int wasUnloading = unloading;
    unloading = 1;
    for (auto ref = madeRefs.rbegin(); ref != madeRefs.rend(); ++ref)
        delete *ref;
    for (auto property = madeProperties.rbegin(); property != madeProperties.rend(); ++property)
        delete *property;
    unloading = wasUnloading;
    return -1;
}

void PIPropInfo::afterSave() {
    settle(changedProperties);
    settle(changedItemRefs);
}
