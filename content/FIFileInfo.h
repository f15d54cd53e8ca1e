// `FIFileInfo`, the in-memory content of one diagram or matrix version. It
// owns every content object of the version, keeps the lists of what changed
// since the load, finds content objects by the repository handles that name
// them and makes the objects a load creates. The subclasses hold the diagram
// or matrix and add the component kinds, the load and the save.
#pragma once

#include "content/ObjectIndex.h"
#include "foundation/CVList.h"
#include "foundation/String.h"
#include "orb/ORB_Sequence.h"

class CompItemRef;
class CompLabel;
class Component;
class Diagram;
class DiagramPart;
class FICompItemRef;
class FIComponent;
class FIGraph;
class FILabel;
class FIMatrix;
class FIObject;
class FIPart;
class FIProperty;
class Item;
class ItemChange;
class ItemDelta;
class PIPropInfo;
class PropertyObject;
class PropertyValue;

class FIFileInfo {
public:
    FIFileInfo() = default;
    FIFileInfo(const FIFileInfo&) = delete;
    FIFileInfo& operator=(const FIFileInfo&) = delete;
    // Detaches the editing context, then runs this class's unload.
    virtual ~FIFileInfo();

    // Destroys the whole content without deletion records; the change lists
    // end empty and an attached editing context is quit.
    virtual void unload();
    // Leaves edit mode through the diagram's remote quit: 0, or -1 with edit
    // mode kept when the server refuses. Not editing: 0 without a call.
    virtual int quit();
    virtual int save() = 0;
    // The component, label, item reference or connector the handle names.
    virtual FIPart* findPart(const DiagramPart& handle) = 0;
    // Each find matches `id` or `sourceId`, from the last element; null for
    // a nil handle.
    virtual FIComponent* findComponent(const Component& handle);
    // Loads the handle's image to find the owning part.
    virtual FIProperty* findProperty(const PropertyValue& handle);
    // Loads the handle's image to find the owning component.
    virtual FILabel* findLabel(const CompLabel& handle);
    // Searches every label of every component; needs no image.
    virtual FICompItemRef* findItemRef(const CompItemRef& handle);
    virtual Diagram diagram() = 0;
    // The matrix or graph this content is, or null: a cast's answer, without
    // the cast that every loaded row, cell and segment would pay.
    virtual FIMatrix* asMatrix() { return nullptr; }
    virtual FIGraph* asGraph() { return nullptr; }
    // Forgets every pending change: deletion records are destroyed, live
    // objects keep their states.
    virtual void dropChanges();
    // After a successful save: deletion records destroyed, every other
    // object back at state 0, the change lists empty.
    virtual void afterSave();
    virtual FIProperty* makeProperty(const PropertyValue& handle, int copy);
    virtual FILabel* makeLabel(const CompLabel& handle, int copy);
    virtual FICompItemRef* makeItemRef(const CompItemRef& handle, int copy);

    // The item each delta names goes to the first changed reference of the
    // delta's reference identifier.
    void applyItemDeltas(const ORB_Sequence<ItemDelta>& deltas);
    // Hands an item rename to every item reference.
    void propagateToComponents(const Item& item, const String& newName, const ORB_Sequence<ItemChange>& changes);

    // Points an attached editing context at the current diagram.
    void rebindPropInfo();
    // Replaces the attached editing context (null: none). The one detached
    // forgets its object; the new one is quit when it holds an object, taken
    // from any content it was attached to, and left on the current diagram,
    // not editing.
    void attachPropInfo(PIPropInfo* newPropInfo);

    // `findPart` of a repository owner seen as a diagram part; null when it
    // is nil or no diagram part.
    FIPart* findPartOf(const PropertyObject& owner);

    int editing = 0;
    int unloading = 0;
    // Owned, in creation order.
    CVList<FIComponent> components;
    // The component unload is deleting, already out of `components`.
    FIComponent* leaving = nullptr;
    // The components by identifier, in step with them.
    ObjectIndex<FIComponent> componentIndex;
    // Every item reference made in this content by identifier, wherever it
    // sits; findItemRef checks that a candidate is where its walk would meet it.
    ObjectIndex<FICompItemRef> itemRefIndex;
    // The change lists, deletion records included (which they own).
    CVList<FIProperty> changedProperties;
    CVList<FILabel> changedLabels;
    CVList<FICompItemRef> changedItemRefs;
    // Objects a load could not attach to their part, component or label:
    // owned here, destroyed by unload.
    CVList<FIObject> unattached;
    // The attached editing context of the diagram object's own properties;
    // not owned, each side clears the other's pointer when it goes.
    PIPropInfo* propInfo = nullptr;
};
