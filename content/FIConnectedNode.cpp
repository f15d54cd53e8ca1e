// Connected nodes: the component they hang on, their geometry, change state
// and record.
#include "content/FIConnectedNode.h"

#include "content/FIGraph.h"
#include "orb/ORB_streamOperators.h"
#include "repository/ConnectedNode.h"

// RTTI is a virtual base, so the most derived class initialises it and each copy constructor has
// to name it. The from pointer is not copied, only its identifier.
FIConnectedNode::FIConnectedNode(const FIConnectedNode& other)
    : RTTI(other), FIGraphComponent(other), fromId(other.fromId), x(other.x), y(other.y), sizeX(other.sizeX),
      sizeY(other.sizeY) {}

FIConnectedNode& FIConnectedNode::operator=(const FIConnectedNode& other) {
    if (this != &other) {
        FIGraphComponent::operator=(other);
        fromId = other.fromId;
        x = other.x;
        y = other.y;
        sizeX = other.sizeX;
        sizeY = other.sizeY;
    }
    return *this;
}

FIConnectedNode::FIConnectedNode(const FIConnectedNode& destroyed, Deletion)
    : FIGraphComponent(destroyed, deletion), fromId(destroyed.fromId), x(destroyed.x), y(destroyed.y),
      sizeX(destroyed.sizeX), sizeY(destroyed.sizeY) {
    // Comes in the body, after the fields are copied, so the record is complete when it is
    // entered.
    enterAsRecord(this, destroyed);
}

FIConnectedNode::FIConnectedNode(FIFileInfo* fileInfo, const ConnectedNode& handle, int copy)
    : FIGraphComponent(fileInfo, GraphComponent(handle.proxy()), copy) {
    if (ConnectedNode_proxy* image = handle.proxy()) {
        image->guardAccess();
        x = image->x;
        y = image->y;
        sizeX = image->sizeX;
        sizeY = image->sizeY;
        // Only the identifier is known here; the from pointer stays null in this constructor.
        fromId = identifierOf(image->from);
    }
    enterGraph(this);
}

FIConnectedNode::FIConnectedNode(FIFileInfo* fileInfo, const String& type, FIGraphComponent* component)
    : FIGraphComponent(fileInfo, "ConnectedNode", type) {
    // A component of another content, or none, leaves the node unattached, with a null pointer and
    // the default identifier. It enters the graph all the same.
    if (fileInfo && component && component->fileInfo == fileInfo) {
        from = component;
        fromId = component->id;
        component->connectedNodes.append(this);
    }
    enterGraph(this);
}

FIConnectedNode::~FIConnectedNode() {
    // Without this the component would keep a pointer to a destroyed node.
    if (from)
        from->connectedNodes.remove(this);
    leaveGraph(this);
}

const std::type_info& FIConnectedNode::typeInfo() const {
    return typeid(FIConnectedNode);
}

void* FIConnectedNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<FIConnectedNode, FIGraphComponent>(this, type);
}

void FIConnectedNode::setState(int newState) {
    applyChangeRule(this, newState, changeListOf(this));
}

void FIConnectedNode::setFrom(FIGraphComponent* component) {
    // Null is a valid argument and detaches the node. A component of another content is refused,
    // so a node and the component it hangs on share one file info.
    if (!fileInfo || component == from || (component && component->fileInfo != fileInfo))
        return;
    if (from)
        from->connectedNodes.remove(this);
    // Pointer, identifier and the component's list change together, and the mark comes last, when
    // all three agree.
    from = component;
    fromId = component ? component->id : OBID();
    if (component)
        component->connectedNodes.append(this);
    setState(3);
}

void FIConnectedNode::setPosition(float newX, float newY) {
    // The file info is tested first, so a node without one stores nothing. State 3 is set only
    // when storeChangedPair returns true.
    if (fileInfo && storeChangedPair(x, y, newX, newY))
        setState(3);
}

void FIConnectedNode::setSize(float newX, float newY) {
    if (fileInfo && storeChangedPair(sizeX, sizeY, newX, newY))
        setState(3);
}

ORB_ostream& operator<<(ORB_ostream& s, const FIConnectedNode& r) {
    // Goes through the FIComponent record, so nothing specific to the graph component in between
    // is written. The reading operator must keep the same base and field order.
    return s << static_cast<const FIComponent&>(r) << r.fromId << r.x << r.y << r.sizeX << r.sizeY;
}
ORB_istream& operator>>(ORB_istream& s, FIConnectedNode& r) {
    return s >> static_cast<FIComponent&>(r) >> r.fromId >> r.x >> r.y >> r.sizeX >> r.sizeY;
}
