// `PIPropInfo`, the editing context of the properties of one repository
// object: one remote call loads every property and item reference of the
// object, the caller gets, changes and removes properties locally, and one
// remote call writes back only what changed. A context works alone or
// attached to a diagram or matrix content (`fileInfo`), which then drives
// its load, edit, save and quit for the diagram object itself.
#pragma once

#include "foundation/CVList.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"
#include "repository/PropertyObject_handle.h"

class FIFileInfo;
class ItemProperties;
class PIPropItemRef;
class PIProperty;
class PropertyItemRef;
class PropertyValue;

class PIPropInfo : public virtual RTTI {
public:
    PIPropInfo() = default;
    PIPropInfo(const PIPropInfo&) = delete;
    PIPropInfo& operator=(const PIPropInfo&) = delete;
    // Detaches from the content, then quits.
    ~PIPropInfo() override;

    const std::type_info& typeInfo() const override;
    // This object when `type` is its class or a base, else null.
    virtual void* isA(const std::type_info& type);
    void* castTo(const std::type_info& type) override;
    // Ends a remote edit (unless attached: the content ends its own), drops
    // every change and destroys every property: the context is empty.
    virtual void quit();
    // Adds the object's properties to those held, as created copies; needs
    // an object held.
    virtual int loadCopy(const PropertyObject& source);
    // The forms that take item properties use the work item they belong to.
    virtual int loadCopy(const ItemProperties& source);
    // Quits what is held, then loads the object's properties for reading.
    virtual int load(const PropertyObject& source);
    virtual int load(const ItemProperties& source);
    // Loads, then enters edit mode on the server.
    virtual int edit(const PropertyObject& source);
    virtual int edit(const ItemProperties& source);
    // Takes the object for editing without loading anything.
    virtual int editNew(const PropertyObject& source);
    // Sends every change in one call; 0, or -1 with every change kept.
    virtual int save();
    // The last property named by the handle's identifier (also as source
    // identifier); null for a nil handle.
    virtual PIProperty* findProperty(const PropertyValue& handle);
    // The last property of that name.
    virtual PIProperty* findProperty(const String& name);
    // The factories: everything that makes properties and references calls
    // these.
    virtual PIProperty* makeProperty(const PropertyValue& handle, int copy);
    virtual PIProperty* newProperty(const String& name, const String& value);
    // "" for a missing name.
    virtual String getProperty(const String& name);
    // An empty value removes the property; a missing name gets a new one. A
    // removed property set again is a removal and a creation.
    virtual void changeProperty(const String& name, const String& value);
    virtual void removeProperty(const String& name);
    virtual PIPropItemRef* findItemRef(const PropertyItemRef& handle);
    virtual PIPropItemRef* makeItemRef(const PropertyItemRef& handle, int copy);
    // The one remote call of a load and the properties and references made
    // from its reply; `copy` makes every one a created copy.
    virtual int loadContent(const PropertyObject& source, int copy);
    // Deletion records destroyed, every other object unchanged again.
    virtual void afterSave();

    // Whether an attached context refuses `source`: anything but the
    // content's diagram.
    bool refusedByAttachment(const PropertyObject& source);

    PropertyObject object;
    int editing = 0;
    // Set while quit destroys the properties: no deletion records then.
    int unloading = 0;
    // Not owned; cleared by the content when it goes.
    FIFileInfo* fileInfo = nullptr;
    // Own their deletion records.
    CVList<PIPropItemRef> changedItemRefs;
    // Owned, in creation order.
    CVList<PIProperty> properties;
    CVList<PIProperty> changedProperties;
    // References a load could not give to a property: owned here until quit.
    CVList<PIPropItemRef> unattachedRefs;
};
