/*
 * Ties a drawn picture to the content model that owns its components, so that loading, laying out
 * and storing run over one list of them. Records arrive through the make functions, which pass
 * them to the FromRecord hooks that a diagram type can replace. A layout loads and shows the
 * components, re-attaches connector ends once per owner, then measures again; a flag and two owner
 * containers carry the pending re-attachments between the methods involved. An item rename goes to
 * the repository first and touches the content and the layout only when it was not refused.
 */
#include "diagram/CompCollection.h"

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FILabel.h"
#include "content/FINode.h"
#include "content/FISegment.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "diagram/EditorCoNode.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorNode.h"
#include "diagram/EditorSegment.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "repository/ConfigVersion.h"
#include "repository/ItemFinder.h"

CompCollection::CompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                               FontColor* boldFocusFont, FontColor* annotationFont, FontColor* annotationFocusFont,
                               Brush* fillBrush, Brush* hollowBrush, Brush* handleBrush, Pen* solidPen,
                               Pen* dashedPen)
    : normalFont(normalFont), normalFocusFont(normalFocusFont), boldFont(boldFont), boldFocusFont(boldFocusFont),
      annotationFont(annotationFont), annotationFocusFont(annotationFocusFont), fillBrush(fillBrush),
      hollowBrush(hollowBrush), handleBrush(handleBrush), solidPen(solidPen), dashedPen(dashedPen) {}

CompCollection::~CompCollection() {
    // The picture goes with the collection: taking its objects out one by
    // one as their components go would cost a search each.
    detachAll();
    // Inside a destructor this call reaches the unload of this class, not an override in a derived
    // one, whose part is already gone by now.
    unload();
}

void CompCollection::unload() {
    // The destructor ends the removals even when the content's unload throws, so the picture does
    // not stay in its removing state.
    struct Removals {
        explicit Removals(GrPicture& picture) : picture(picture) { picture.beginRemovals(); }
        ~Removals() { picture.endRemovals(); }
        GrPicture& picture;
    } removals(*this);
    FIGraph::unload();
}

void CompCollection::refresh() {
    // Texts come before components because sizes depend on them: a compartment node's remeasure,
    // for one, reads the rectangles of its labels.
    relayoutAll();
    CVList<EditorComponent> all = allComponents();
    // Each component is fetched a few steps before its turn: over a large
    // drawing the walk waits on memory more than it works.
    constexpr int ahead = 4;
    for (int i = 0; i < all.count(); ++i) {
        if (i + ahead < all.count())
            __builtin_prefetch(all[i + ahead]);
        all[i]->remeasure();
    }
}

// The caller gets null besides the posted message and has to cope with it. The same holds for the
// two creators below, which differ only in their message number.
FINode* CompCollection::createNode(const String&, const FPoint&) {
    postMessage(ERROR, 251004);
    return nullptr;
}

FIConnector* CompCollection::createConnector(const String&, const FPoint&, FIGraphComponent*, FIGraphComponent*) {
    postMessage(ERROR, 251005);
    return nullptr;
}

FIConnectedNode* CompCollection::createConnectedNode(const String&, const FPoint&, FIGraphComponent*) {
    postMessage(ERROR, 251006);
    return nullptr;
}

FISegment* CompCollection::newSegment(const String& type, const FPoint& point, FIConnector* connector,
                                      FISegment* previous) {
    auto* segment = new EditorSegment(this, type, point, connector, previous);
    // A segment drawn by hand has no record to bring its labels, so they are made here;
    // `segmentFromRecord` leaves this step out.
    segment->createMissingLabels();
    return segment;
}

// `propagateItemRename` passes this list to the finder as the locked diagrams. The base names just
// its own diagram; an override can name others.
ORB_Sequence<Diagram> CompCollection::diagrams() {
    ORB_Sequence<Diagram> held(1);
    held.at(held.count, 1) = diagram();
    return held;
}

FISegment* CompCollection::segmentFromRecord(const Segment& record, int copy) {
    return new EditorSegment(this, record, copy);
}

// Null unless overridden, and `makeConnector` returns that null to its caller unchanged; nodes
// behave the same way through `nodeFromRecord`.
FIConnector* CompCollection::connectorFromRecord(const Connector&, int) {
    return nullptr;
}

FINode* CompCollection::nodeFromRecord(const Node&, int) {
    return nullptr;
}

FIConnectedNode* CompCollection::connectedNodeFromRecord(const ConnectedNode& record, int copy) {
    // The qualified call is needed: a plain `makeConnectedNode` would reach the override below,
    // which calls this method again without end.
    return FIGraph::makeConnectedNode(record, copy);
}

// This and the four functions after it only redirect the content model's factories to the virtual
// hooks, so a diagram type replaces the hook and leaves these alone.
FILabel* CompCollection::makeLabel(const CompLabel& handle, int copy) {
    return labelFromRecord(handle, copy);
}

FINode* CompCollection::makeNode(const Node& handle, int copy) {
    return nodeFromRecord(handle, copy);
}

FIConnector* CompCollection::makeConnector(const Connector& handle, int copy) {
    return connectorFromRecord(handle, copy);
}

FIConnectedNode* CompCollection::makeConnectedNode(const ConnectedNode& handle, int copy) {
    return connectedNodeFromRecord(handle, copy);
}

FISegment* CompCollection::makeSegment(const Segment& handle, int copy) {
    return segmentFromRecord(handle, copy);
}

// Objects without a component side are skipped, so the result holds no null. It is a snapshot:
// objects added to the model afterwards are not in it.
CVList<EditorComponent> CompCollection::allComponents() {
    CVList<EditorComponent> all(nodes.count() + connectors.count() + connectedNodes.count());
    for (int i = 0; i < nodes.count(); ++i)
        if (EditorComponent* node = EditorComponent::of(nodes[i]))
            all.append(node);
    for (int i = 0; i < connectors.count(); ++i)
        if (EditorComponent* connector = EditorComponent::of(connectors[i]))
            all.append(connector);
    for (int i = 0; i < connectedNodes.count(); ++i)
        if (EditorComponent* node = EditorComponent::of(connectedNodes[i]))
            all.append(node);
    return all;
}

int CompCollection::componentCount() {
    int count = nodes.count() + connectors.count();
    for (int i = 0; i < connectedNodes.count(); ++i)
        if (EditorComponent::of(connectedNodes[i]))
            ++count;
    return count;
}

// Walks the three lists as if they were one and returns null outside the range. With 3 nodes and 2
// connectors, index 6 becomes 3, then 1, and so picks the second connected node that is a
// component.
EditorComponent* CompCollection::componentAt(int index) {
    if (index < 0)
        return nullptr;
    if (index < nodes.count())
        return EditorComponent::of(nodes[index]);
    index -= nodes.count();
    if (index < connectors.count())
        return EditorComponent::of(connectors[index]);
    index -= connectors.count();
    for (int i = 0; i < connectedNodes.count(); ++i)
        if (EditorComponent* node = EditorComponent::of(connectedNodes[i]))
            if (index-- == 0)
                return node;
    return nullptr;
}

void CompCollection::layoutAll() {
    CVList<EditorComponent> all = allComponents();
    {
        // Resets the flag and drops pending owners on every way out, so an exception while placing
        // cannot leave later re-attachments postponed for good or owners waiting that may be
        // deleted by then.
        struct Placing {
            CompCollection& collection;
            ~Placing() {
                collection.layingOut = false;
                collection.toReattach.clear();
                collection.reattachTaken.clear();
            }
        } placing{*this};
        layingOut = true;
        for (int i = 0; i < all.count(); ++i) {
            // Made long before, the next component has left the caches;
            // this one's load is long enough to bring it back.
            if (i + 1 < all.count())
                __builtin_prefetch(all[i + 1]);
            all[i]->loadFromModel();
            all[i]->show();
        }
        // Cleared before the postponed work runs, so that a re-attachment asked for from now on is
        // done by its asker and not queued again.
        layingOut = false;
        reattachTakenNow();
    }
    // Measures only after the ends are attached and the placing state has been reset.
    refresh();
}

void CompCollection::reattachTakenNow() {
    std::vector<EGraphNode*> owners;
    // Emptied by the swap before the loop, so a request made while an owner is handled goes into
    // the new list and does not disturb the one being walked.
    owners.swap(toReattach);
    // Forgetting the owners lets them ask again if placing is still going on.
    reattachTaken.clear();
    for (EGraphNode* owner : owners)
        owner->moveConnectorEnds(FPoint(0, 0));
}

// False tells the caller to re-attach at once itself; true means the owner is queued.
bool CompCollection::reattachAfterLayout(EGraphNode* owner) {
    if (!layingOut)
        return false;
    // The set filters repeats while the vector keeps the order of first requests: A, B, A is
    // handled as A, B.
    if (reattachTaken.insert(owner).second)
        toReattach.push_back(owner);
    return true;
}

// The loops take the first entry until the list is empty, so `deselect` must remove the object
// from its list or they would not end. An index loop would skip entries as the list shrinks.
void CompCollection::deselectAll() {
    while (!selectedNodes.isEmpty())
        selectedNodes[0]->deselect();
    while (!selectedConnectors.isEmpty())
        selectedConnectors[0]->deselect();
    while (!selectedSegments.isEmpty())
        selectedSegments[0]->deselect();
    while (!selectedConnectedNodes.isEmpty())
        selectedConnectedNodes[0]->deselect();
}

void CompCollection::storeAllIntoModel() {
    CVList<EditorComponent> all = allComponents();
    for (int i = 0; i < all.count(); ++i)
        all[i]->storeIntoModel();
}

int CompCollection::propagateItemRename(ItemFinder& finder, const Item& item, const String& newName, int flag,
                                        const ConfigVersion& configuration) {
    ORB_Sequence<ItemChange> itemChanges;
    ORB_Sequence<FileChange> fileChanges;
    ORB_Sequence<Diagram> locked = diagrams();
    Diagram held = diagram();
    // The diagram is loaded before the finder is asked; a nil one has nothing to load.
    if (!held.isNil())
        held.proxy()->ensureLoaded();
    // Leaves before the content is touched, so a refusal needs no undoing here.
    if (finder->renameRefs(item, newName, flag, configuration, locked, itemChanges, fileChanges) == -1)
        return -1;
    propagateItemChanges(item, newName, itemChanges, fileChanges);
    // Must follow the propagated changes, since the layout reads the components back from the
    // model.
    layoutAll();
    return 0;
}
