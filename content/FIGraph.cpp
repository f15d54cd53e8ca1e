// The diagram content: its load in one call, the linking of the loaded
// objects by identifier, edit mode, the save in one call, copying another
// diagram's content in, and following item renames.
#include "content/FIGraph.h"

#include <vector>

#include "content/BulkLoad.h"
#include "content/Chain.h"
#include "content/ChangeLists.h"
#include "content/ContentProtocol.h"
#include "content/ContentSteps.h"
#include "content/FICompItemRef.h"
#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FILabel.h"
#include "content/FINode.h"
#include "content/FIProperty.h"
#include "content/FISegment.h"
#include "content/PIPropInfo.h"
#include "content/FileChange.h"
#include "content/ItemDelta.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/DiagramPart.h"
#include "repository/Graph.h"
#include "repository/GraphComponent.h"
#include "repository/Node.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"
#include "repository/Segment.h"

using namespace contentProtocol;
using namespace contentSteps;

FIGraph::~FIGraph() {
    // Has to run here as well as in the base destructor: by then the override of `dropChanges` is
    // no longer reached and the lists of this class are gone. The second unload finds `components`
    // empty.
    FIGraph::unload();
}

FIGraph* FIGraph::of(FIFileInfo* fileInfo) {
    // A null file info and a content that is no graph give the same null, so callers need a single
    // test.
    return fileInfo ? fileInfo->asGraph() : nullptr;
}

void FIGraph::unload() {
    // Must come before the two steps below: one clears the handle the call goes through, the other
    // sets `editing` to 0. The answer is not looked at, so the content goes even when the server
    // refuses.
    if (!graph.isNil() && editing == 1)
        graph->quit();
    graph = Graph();
    FIFileInfo::unload();
}

Diagram FIGraph::diagram() {
    // With no graph held this is a nil handle, which FIFileInfo::quit turns into -1 while editing.
    return Diagram(graph.proxy());
}

FIPart* FIGraph::findPart(const DiagramPart& handle) {
    if (FIPart* part = findLabelledPart(*this, handle))
        return part;
    if (Connector_proxy* connector = narrowed<Connector_proxy>(handle))
        return findConnector(Connector(connector));
    return nullptr;
}

FIGraphComponent* FIGraph::findGraphComponent(const GraphComponent& handle) {
    // A connector handle matches none of the three kinds and gives null, since a connector that
    // ends on another one ends on a segment of it.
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
    // The constructor enters the connector into this graph, which is why the load can ignore the
    // returned pointer.
    return new FIConnector(this, handle, copy);
}

FIConnectedNode* FIGraph::makeConnectedNode(const ConnectedNode& handle, int copy) {
    return new FIConnectedNode(this, handle, copy);
}

FISegment* FIGraph::makeSegment(const Segment& handle, int copy) {
    return new FISegment(this, handle, copy);
}

int FIGraph::load(const Graph& diagram) {
    return loadHeld(*this, graph, diagram);
}

int FIGraph::loadCopy(const Graph& source) {
    return loadCopyHeld(*this, graph, source);
}

int FIGraph::edit(const Graph& diagram) {
    return editHeld(*this, diagram);
}

int FIGraph::editNew(const Graph& diagram) {
    return editNewHeld(*this, graph, diagram);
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
    BulkLoad bulk(*this);
    // One call brings all seven lists, so a refusal is known before any object has been made from
    // them.
    if (bulk.failed(diagram->loadGraph(nodeRefs, connectorRefs, connectedRefs, segmentRefs, labelRefs,
                                       itemRefRefs, propertyRefs)))
        return bulk.fail(diagram);

    // The owners before what they own, so that each object finds its owner
    // as it is made.
    for (int i = nodeRefs.count - 1; i >= 0; --i)
        makeNode(nodeRefs.at(i), copy);
    for (int i = connectorRefs.count - 1; i >= 0; --i)
        makeConnector(connectorRefs.at(i), copy);
    // A connected node may hang on a segment, and those are made only in the next loop. That works
    // because its constructor takes just `fromId`; the component is looked up further down.
    for (int i = connectedRefs.count - 1; i >= 0; --i)
        makeConnectedNode(connectedRefs.at(i), copy);
    for (int i = segmentRefs.count - 1; i >= 0; --i)
        makeSegment(segmentRefs.at(i), copy);
    releaseChainLinks(segmentRefs);
    makeLabelledParts(*this, labelRefs, itemRefRefs, propertyRefs, copy);

    // The links, set without marking anything: the load changes nothing.
    for (int i = connectorRefs.count - 1; i >= 0; --i) {
        // Looked up again by identifier, as the loop above kept no pointers. If positions 1 and 4
        // name the same connector, both passes ask for the same identifier, and the second meets
        // ends that are already linked.
        FIConnector* c = findConnector(connectorRefs.at(i));
        if (!c)
            continue;
        // Either end may be a segment, so this cannot move up into the loop that makes the
        // connectors: no segment of this load exists there yet.
        resolve(c->from, c->fromId, findGraphComponent(GraphComponent(c->fromId)));
        resolve(c->to, c->toId, findGraphComponent(GraphComponent(c->toId)));
        // A reply may list a connector twice; its ends hold it once, as its
        // destruction takes it out of them once.
        if (c->from && !c->from->connectorsOut.contains(c))
            c->from->connectorsOut.append(c);
        if (c->to && !c->to->connectorsIn.contains(c))
            c->to->connectorsIn.append(c);
    }
    for (int i = connectedRefs.count - 1; i >= 0; --i) {
        FIConnectedNode* n = findConnectedNode(connectedRefs.at(i));
        if (!n)
            continue;
        resolve(n->from, n->fromId, findGraphComponent(GraphComponent(n->fromId)));
        // The same guard against a doubled entry as for the connectors.
        if (n->from && !n->from->connectedNodes.contains(n))
            n->from->connectedNodes.append(n);
    }
    for (int i = segmentRefs.count - 1; i >= 0; --i) {
        FISegment* s = findSegment(segmentRefs.at(i));
        if (!s)
            continue;
        // A neighbour can stand anywhere in the reply, so the links wait until every segment has
        // been made.
        resolve(s->previous, s->previousId, segmentIndex.find(segments, s->previousId));
        resolve(s->next, s->nextId, segmentIndex.find(segments, s->nextId));
    }
    // Needs a pass of its own, after all links are set. With A followed by B in the list, the loop
    // above reaches B first and sets its `previous` to A while A's `next` is still null; checked
    // at that moment, a sound link would look one-way.
    for (int i = segmentRefs.count - 1; i >= 0; --i)
        if (FISegment* s = findSegment(segmentRefs.at(i)))
            dropOneWayLinks(s);
    // The value of the whole expression is dropped: `&&` only ends the checks at the first list
    // that does not pass, and the result of the load is read from `bulk.failed()` below. A new
    // float field of these classes needs an entry here to be checked.
    allFieldsFinite(nodes, {{"x", &FINode::x}, {"y", &FINode::y}, {"sizeX", &FINode::sizeX}, {"sizeY", &FINode::sizeY}}) &&
        allFieldsFinite(connectors, {{"width", &FIConnector::width}, {"endX", &FIConnector::endX},
                                  {"endY", &FIConnector::endY}}) &&
        allFieldsFinite(connectedNodes, {{"x", &FIConnectedNode::x}, {"y", &FIConnectedNode::y},
                                      {"sizeX", &FIConnectedNode::sizeX}, {"sizeY", &FIConnectedNode::sizeY}}) &&
        allFieldsFinite(segments, {{"startX", &FISegment::startX}, {"startY", &FISegment::startY}});
    // A failure found this late, with the objects made and linked, takes the same way out as a
    // refused call.
    return bulk.failed() ? bulk.fail(diagram) : 0;
}

int FIGraph::save() {
    return saveHeld(*this, graph, [this](ORB_Sequence<ItemDelta>& deltas) {
        // The sequences hold objects by value. A copied connector carries record fields only, with
        // null ends and no segments, so destroying the sequences afterwards does not detach or
        // delete anything in the live content.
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
        // The change lists include the deletion records, so removals travel in the same call as
        // new and changed objects. The argument order is that of `loadGraph`, with the deltas
        // added at the end for the reply.
        return graph->saveGraph(nodeValues, connectorValues, connectedValues, segmentValues, labelValues,
                                itemRefValues, propertyValues, deltas);
    });
}

void FIGraph::afterSave() {
    // Every list that `save` sends has to be emptied here or in the base class, or the next save
    // would send its objects again. A further change list therefore needs a line in `save`, here
    // and in `dropChanges`.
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
    // FIFileInfo::unload calls this before it deletes the components. These lists do not own their
    // objects, `components` does, so clearing them frees nothing; but from here on the finds of
    // this class no longer reach the objects.
    nodes.clear();
    connectors.clear();
    connectedNodes.clear();
    segments.clear();
    // Cleared together with the lists they mirror, so that no index keeps a pointer to an object
    // that unload is about to delete.
    nodeIndex.clear();
    connectorIndex.clear();
    connectedNodeIndex.clear();
    segmentIndex.clear();
    FIFileInfo::dropChanges();
}

void FIGraph::propagateItemChanges(const Item& item, const String& newName,
                                   const ORB_Sequence<ItemChange>& itemChanges,
                                   const ORB_Sequence<FileChange>& fileChanges) {
    propagateHeld(*this, graph, item, newName, itemChanges, fileChanges);
}
