// Free-standing nodes: their geometry, change state and record.
#include "content/FINode.h"

#include "content/FIGraph.h"
#include "orb/ORB_streamOperators.h"
#include "repository/Node.h"

// Keeps a node's position and size on top of the component record. The constructors that take a
// file info enter the node in its graph, and the destructor takes it out again. The setters store
// new geometry and then call setState, which applies the shared change rule with the graph's list
// of changed nodes.
FINode::FINode(const FINode& other)
    : RTTI(other), FIGraphComponent(other), x(other.x), y(other.y), sizeX(other.sizeX), sizeY(other.sizeY) {}

FINode& FINode::operator=(const FINode& other) {
    if (this != &other) {
        FIGraphComponent::operator=(other);
        x = other.x;
        y = other.y;
        sizeX = other.sizeX;
        sizeY = other.sizeY;
    }
    return *this;
}

FINode::FINode(const FINode& destroyed, Deletion)
    : FIGraphComponent(destroyed, deletion), x(destroyed.x), y(destroyed.y), sizeX(destroyed.sizeX),
      sizeY(destroyed.sizeY) {
    enterAsRecord(this, destroyed);
}

FINode::FINode(FIFileInfo* fileInfo, const Node& handle, int copy)
    : FIGraphComponent(fileInfo, GraphComponent(handle.proxy()), copy) {
    if (Node_proxy* image = handle.proxy()) {
        image->guardAccess();
        x = image->x;
        y = image->y;
        sizeX = image->sizeX;
        sizeY = image->sizeY;
    }
    // Runs for a nil handle too; such a node enters the graph with its geometry at 0.
    enterGraph(this);
}

FINode::FINode(FIFileInfo* fileInfo, const String& type) : FIGraphComponent(fileInfo, "Node", type) {
    enterGraph(this);
}

// Leaving happens here, not in a base destructor, while the position and size still exist for a
// deletion record to copy.
FINode::~FINode() {
    leaveGraph(this);
}

const std::type_info& FINode::typeInfo() const {
    return typeid(FINode);
}

void* FINode::castTo(const std::type_info& type) {
    return RTTI::castThrough<FINode, FIGraphComponent>(this, type);
}

void FINode::setState(int newState) {
    applyChangeRule(this, newState, changeListOf(this));
}

void FINode::setPosition(float newX, float newY) {
    // With x 10 and y 20, a call with 10 and 25 marks the node, while 10 and 20 leaves its state
    // alone.
    if (fileInfo && storeChangedPair(x, y, newX, newY))
        setState(3);
}

void FINode::setSize(float newX, float newY) {
    if (fileInfo && storeChangedPair(sizeX, sizeY, newX, newY))
        setState(3);
}

ORB_ostream& operator<<(ORB_ostream& s, const FINode& r) {
    return s << static_cast<const FIComponent&>(r) << r.x << r.y << r.sizeX << r.sizeY;
}
ORB_istream& operator>>(ORB_istream& s, FINode& r) {
    return s >> static_cast<FIComponent&>(r) >> r.x >> r.y >> r.sizeX >> r.sizeY;
}
