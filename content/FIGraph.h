// `FIGraph`, the content of one diagram version held in memory: its nodes,
// connectors, connected nodes and segments with their labels, item
// references and properties. One remote call loads the whole diagram and one
// saves what changed; the factories are virtual so that the drawable diagram
// collections make their own components from the loaded records.
#pragma once

#include "content/FIFileInfo.h"
#include "content/FIObject.h"
#include "content/KindLists.h"
#include "content/ObjectIndex.h"
#include "repository/Graph_handle.h"

class ConnectedNode;
class Connector;
class FileChange;
class FIConnectedNode;
class FIConnector;
class FIGraphComponent;
class FINode;
class FISegment;
class GraphComponent;
class Node;
class Segment;

class FIGraph : public FIFileInfo {
public:
    FIGraph() = default;
    // Runs this class's unload.
    ~FIGraph() override;

    // Ends a remote edit, releases the diagram, destroys the content.
    void unload() override;
    // Sends every change in one call; 0, or -1 with every change kept.
    int save() override;
    FIPart* findPart(const DiagramPart& handle) override;
    Diagram diagram() override;
    void dropChanges() override;
    void afterSave() override;

    // Adds copies of the source's content to the content held, each created.
    virtual int loadCopy(const Graph& source);
    // Unloads what is held, then reads the diagram for viewing.
    virtual int load(const Graph& diagram);
    // Loads, then enters edit mode on the server; when the server refuses
    // the content stays loaded for viewing.
    virtual int edit(const Graph& diagram);
    // Takes a new, empty diagram for editing: nothing is loaded or sent.
    virtual int editNew(const Graph& diagram);
    virtual FIGraphComponent* findGraphComponent(const GraphComponent& handle);
    // Each matches `id` or `sourceId`, from the end of its list.
    virtual FINode* findNode(const Node& handle);
    virtual FIConnector* findConnector(const Connector& handle);
    virtual FIConnectedNode* findConnectedNode(const ConnectedNode& handle);
    virtual FISegment* findSegment(const Segment& handle);
    // After the repository renamed an item in all its references: follows a
    // new version of the diagram and hands the rename to every reference.
    // Nothing while no diagram is held.
    virtual void propagateItemChanges(const Item& item, const String& newName,
                                      const ORB_Sequence<ItemChange>& itemChanges,
                                      const ORB_Sequence<FileChange>& fileChanges);
    // The one remote call of a load and the building of the content from
    // its reply; `copy` makes every object a created copy.
    virtual int loadContent(const Graph& diagram, int copy);
    virtual FINode* makeNode(const Node& handle, int copy);
    virtual FIConnector* makeConnector(const Connector& handle, int copy);
    virtual FIConnectedNode* makeConnectedNode(const ConnectedNode& handle, int copy);
    virtual FISegment* makeSegment(const Segment& handle, int copy);

    // The graph a content is, or null.
    static FIGraph* of(FIFileInfo* fileInfo);
    FIGraph* asGraph() override { return this; }

    // The lists of each kind of leaf, for the leaves' own bookkeeping.
    CVList<FINode>& kindList(const FINode*) { return nodes; }
    CVList<FIConnector>& kindList(const FIConnector*) { return connectors; }
    CVList<FIConnectedNode>& kindList(const FIConnectedNode*) { return connectedNodes; }
    CVList<FISegment>& kindList(const FISegment*) { return segments; }
    CVList<FINode>& changeList(const FINode*) { return changedNodes; }
    CVList<FIConnector>& changeList(const FIConnector*) { return changedConnectors; }
    CVList<FIConnectedNode>& changeList(const FIConnectedNode*) { return changedConnectedNodes; }
    CVList<FISegment>& changeList(const FISegment*) { return changedSegments; }
    ObjectIndex<FINode>& kindIndex(const FINode*) { return nodeIndex; }
    ObjectIndex<FIConnector>& kindIndex(const FIConnector*) { return connectorIndex; }
    ObjectIndex<FIConnectedNode>& kindIndex(const FIConnectedNode*) { return connectedNodeIndex; }
    ObjectIndex<FISegment>& kindIndex(const FISegment*) { return segmentIndex; }

    Graph graph;
    // Not owned: the components are.
    CVList<FINode> nodes;
    CVList<FIConnector> connectors;
    CVList<FIConnectedNode> connectedNodes;
    CVList<FISegment> segments;
    // Own their deletion records.
    CVList<FINode> changedNodes;
    CVList<FIConnector> changedConnectors;
    CVList<FIConnectedNode> changedConnectedNodes;
    CVList<FISegment> changedSegments;
    // The kind lists by identifier, in step with them.
    ObjectIndex<FINode> nodeIndex;
    ObjectIndex<FIConnector> connectorIndex;
    ObjectIndex<FIConnectedNode> connectedNodeIndex;
    ObjectIndex<FISegment> segmentIndex;
};

// The kind lists of the leaves in their graph (content/KindLists.h).
template <class T> CVList<T>* changeListOf(T* leaf) {
    return changeListIn<FIGraph>(leaf);
}
template <class T> void enterGraph(T* leaf) {
    enterContent<FIGraph>(leaf);
}
template <class T> void leaveGraph(T* leaf) {
    leaveContent<FIGraph>(leaf);
}
template <class T> void enterAsRecord(T* record, const T& destroyed) {
    enterRecordIn<FIGraph>(record, destroyed);
}
