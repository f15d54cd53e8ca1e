// The diagram content: its load in one call, the linking of the loaded
// objects by identifier, edit mode, the save in one call, copying another
// diagram's content in, and following item renames.
#include "content/FIGraph.h"

#include <vector>

#include "content/ChangeLists.h"
#include "content/FICompItemRef.h"
#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FILabel.h"
#include "content/FINode.h"
#include "content/FIProperty.h"
#include "content/FISegment.h"
#include "content/FileChange.h"
#include "content/ItemDelta.h"
#include "foundation/ExceptionHandler.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/DiagramPart.h"
#include "repository/Graph.h"
#include "repository/GraphComponent.h"
#include "repository/Node.h"
#include "repository/PropertyValue.h"
#include "repository/Segment.h"

namespace {

// The message number of each refused operation, after the one that says why.
constexpr int loadFailed = 112149;
constexpr int editFailed = 112141;
constexpr int saveFailed = 112162;
constexpr int noObject = 112258;
constexpr int notEditing = 112259;

// The diagram's printable text, "?" without a diagram.
String textOf(const Graph& diagram) {
    Graph_proxy* image = diagram.proxy();
    if (!image)
        return "?";
    image->guardAccess();
    return image->text;
}

int refuse(int reason, int operation, const Graph& diagram) {
    postMessage(ERROR, reason);
    postMessage(ERROR, operation) << textOf(diagram);
    return -1;
}

// The proxy of the handle as the narrower proxy class P, or null.
template <class P, class H> P* narrowed(const H& handle) {
    return rttiCast<P>(handle.proxy());
}

// Appends a value of each element of the change list, from the last.
template <class T> void fillFromLast(ORB_Sequence<T>& values, const CVList<T>& changes) {
    if (changes.isEmpty())
        return;
    values.reserve(changes.count());
    for (int i = changes.count() - 1; i >= 0; --i)
        values.at(values.count, 1) = *changes[i];
}

// The object a link's identifier names after a load, seen through the
// finder: the pointer, and the identifier of the object found (nil for none).
template <class T> void resolve(T*& pointer, OBID& id, T* found) {
    pointer = found;
    id = found ? found->id : OBID();
}

} // namespace

FIGraph::~FIGraph() {
    FIGraph::unload();
}

FIGraph* FIGraph::of(FIFileInfo* fileInfo) {
    return dynamic_cast<FIGraph*>(fileInfo);
}

void FIGraph::unload() {
    if (!graph.isNil() && editing == 1)
        graph->quit();
    graph = Graph();
    FIFileInfo::unload();
}

Diagram FIGraph::diagram() {
    return Diagram(graph.proxy());
}

FIPart* FIGraph::findPart(const DiagramPart& handle) {
    if (Component_proxy* component = narrowed<Component_proxy>(handle))
        return findComponent(Component(component));
    if (CompLabel_proxy* label = narrowed<CompLabel_proxy>(handle))
        return findLabel(CompLabel(label));
    if (CompItemRef_proxy* ref = narrowed<CompItemRef_proxy>(handle))
        return findItemRef(CompItemRef(ref));
    if (Connector_proxy* connector = narrowed<Connector_proxy>(handle))
        return findConnector(Connector(connector));
    return nullptr;
}

FIGraphComponent* FIGraph::findGraphComponent(const GraphComponent& handle) {
    if (Node_proxy* node = narrowed<Node_proxy>(handle))
        return findNode(Node(node));
    if (Segment_proxy* segment = narrowed<Segment_proxy>(handle))
        return findSegment(Segment(segment));
    if (ConnectedNode_proxy* connected = narrowed<ConnectedNode_proxy>(handle))
        return findConnectedNode(ConnectedNode(connected));
    return nullptr;
}

FINode* FIGraph::findNode(const Node& handle) {
    return nodeIndex.find(nodes, identifierOf(handle));
}

FIConnector* FIGraph::findConnector(const Connector& handle) {
    return connectorIndex.find(connectors, identifierOf(handle));
}

FIConnectedNode* FIGraph::findConnectedNode(const ConnectedNode& handle) {
    return connectedNodeIndex.find(connectedNodes, identifierOf(handle));
}

FISegment* FIGraph::findSegment(const Segment& handle) {
    return segmentIndex.find(segments, identifierOf(handle));
}

FINode* FIGraph::makeNode(const Node& handle, int copy) {
    return new FINode(this, handle, copy);
}

FIConnector* FIGraph::makeConnector(const Connector& handle, int copy) {
    return new FIConnector(this, handle, copy);
}

FIConnectedNode* FIGraph::makeConnectedNode(const ConnectedNode& handle, int copy) {
    return new FIConnectedNode(this, handle, copy);
}

FISegment* FIGraph::makeSegment(const Segment& handle, int copy) {
    return new FISegment(this, handle, copy);
}

int FIGraph::load(const Graph& diagram) {
    if (!graph.isNil())
        unload();
    graph = diagram;
    if (diagram.isNil())
        return refuse(noObject, loadFailed, diagram);
    return loadContent(diagram, 0);
}

int FIGraph::loadCopy(const Graph& source) {
    if (source.isNil() || graph.isNil())
        return refuse(noObject, loadFailed, source);
    return loadContent(source, 1);
}

int FIGraph::edit(const Graph& diagram) {
    if (diagram.isNil())
        return refuse(noObject, editFailed, diagram);
    if (load(diagram) == -1)
        return -1;
    if (diagram->edit() == -1)
        return -1;
    editing = 1;
    return 0;
}

int FIGraph::editNew(const Graph& diagram) {
    if (diagram.isNil())
        return refuse(noObject, editFailed, diagram);
    if (!graph.isNil())
        unload();
    graph = diagram;
    editing = 1;
    return 0;
}

int FIGraph::loadContent(const Graph& diagram, int copy) {
    if (diagram.isNil())
        return -1;
    ORB_Sequence<Node> nodeRefs;
    ORB_Sequence<Connector> connectorRefs;
    ORB_Sequence<ConnectedNode> connectedRefs;
    ORB_Sequence<Segment> segmentRefs;
    ORB_Sequence<CompLabel> labelRefs;
    ORB_Sequence<CompItemRef> itemRefRefs;
    ORB_Sequence<PropertyValue> propertyRefs;
    if (diagram->loadGraph(nodeRefs, connectorRefs, connectedRefs, segmentRefs, labelRefs, itemRefRefs,
                           propertyRefs) == -1)
        return -1;

    // The owners before what they own, so that each object finds its owner
    // as it is made.
    for (int i = nodeRefs.count - 1; i >= 0; --i)
        makeNode(nodeRefs.at(i), copy);
    for (int i = connectorRefs.count - 1; i >= 0; --i)
        makeConnector(connectorRefs.at(i), copy);
    for (int i = connectedRefs.count - 1; i >= 0; --i)
        makeConnectedNode(connectedRefs.at(i), copy);
    for (int i = segmentRefs.count - 1; i >= 0; --i)
        makeSegment(segmentRefs.at(i), copy);
    for (int i = labelRefs.count - 1; i >= 0; --i)
        makeLabel(labelRefs.at(i), copy);
    std::vector<FICompItemRef*> made;
    made.reserve(static_cast<size_t>(itemRefRefs.count));
    for (int i = itemRefRefs.count - 1; i >= 0; --i)
        made.push_back(makeItemRef(itemRefRefs.at(i), copy));
    for (auto ref = made.rbegin(); ref != made.rend(); ++ref)
        if (*ref)
            (*ref)->resolveQualifyingRef();
    for (int i = propertyRefs.count - 1; i >= 0; --i)
        makeProperty(propertyRefs.at(i), copy);

    // The links, set without marking anything: the load changes nothing.
    for (int i = connectorRefs.count - 1; i >= 0; --i) {
        FIConnector* c = findConnector(connectorRefs.at(i));
        if (!c)
            continue;
        resolve(c->from, c->fromId, findGraphComponent(GraphComponent(c->fromId)));
        resolve(c->to, c->toId, findGraphComponent(GraphComponent(c->toId)));
        if (c->from)
            c->from->connectorsOut.append(c);
        if (c->to)
            c->to->connectorsIn.append(c);
    }
    for (int i = connectedRefs.count - 1; i >= 0; --i) {
        FIConnectedNode* n = findConnectedNode(connectedRefs.at(i));
        if (!n)
            continue;
        resolve(n->from, n->fromId, findGraphComponent(GraphComponent(n->fromId)));
        if (n->from)
            n->from->connectedNodes.append(n);
    }
    for (int i = segmentRefs.count - 1; i >= 0; --i) {
        FISegment* s = findSegment(segmentRefs.at(i));
        if (!s)
            continue;
        resolve(s->previous, s->previousId, findSegment(Segment(s->previousId)));
        resolve(s->next, s->nextId, findSegment(Segment(s->nextId)));
    }
    return 0;
}

int FIGraph::save() {
    if (graph.isNil())
        return refuse(noObject, saveFailed, graph);
    if (editing != 1)
        return refuse(notEditing, saveFailed, graph);
    ORB_Sequence<FINode> nodeValues;
    ORB_Sequence<FIConnector> connectorValues;
    ORB_Sequence<FIConnectedNode> connectedValues;
    ORB_Sequence<FISegment> segmentValues;
    ORB_Sequence<FILabel> labelValues;
    ORB_Sequence<FICompItemRef> itemRefValues;
    ORB_Sequence<FIProperty> propertyValues;
    fillFromLast(nodeValues, changedNodes);
    fillFromLast(connectorValues, changedConnectors);
    fillFromLast(connectedValues, changedConnectedNodes);
    fillFromLast(segmentValues, changedSegments);
    fillFromLast(labelValues, changedLabels);
    fillFromLast(itemRefValues, changedItemRefs);
    fillFromLast(propertyValues, changedProperties);
    ORB_Sequence<ItemDelta> deltas;
    if (graph->saveGraph(nodeValues, connectorValues, connectedValues, segmentValues, labelValues, itemRefValues,
                         propertyValues, deltas) == -1)
        return -1;
    applyItemDeltas(deltas);
    afterSave();
    return 0;
}

void FIGraph::afterSave() {
    settle(changedNodes);
    settle(changedConnectors);
    settle(changedConnectedNodes);
    settle(changedSegments);
    FIFileInfo::afterSave();
}

void FIGraph::dropChanges() {
    dropRecords(changedNodes);
    dropRecords(changedConnectors);
    dropRecords(changedConnectedNodes);
    dropRecords(changedSegments);
    nodes.clear();
    connectors.clear();
    connectedNodes.clear();
    segments.clear();
    nodeIndex.clear();
    connectorIndex.clear();
    connectedNodeIndex.clear();
    segmentIndex.clear();
    FIFileInfo::dropChanges();
}

void FIGraph::propagateItemChanges(const Item& item, const String& newName,
                                   const ORB_Sequence<ItemChange>& itemChanges,
                                   const ORB_Sequence<FileChange>& fileChanges) {
    if (graph.isNil())
        return;
    const OBID held = identifierOf(graph);
    for (int i = 0; i < fileChanges.count; ++i) {
        if (fileChanges.at(i).oldVersion == held) {
            graph = Graph(fileChanges.at(i).newVersion);
            break;
        }
    }
    propagateToComponents(item, newName, itemChanges);
}
