// Connectors: their ends, their segments, change state and record.
#include "content/FIConnector.h"

#include "content/Chain.h"
#include "content/FIGraph.h"
#include "content/FIGraphComponent.h"
#include "content/FISegment.h"
#include "orb/ORB_streamOperators.h"
#include "repository/Connector.h"
#include "repository/GraphComponent.h"

namespace {

// Moves one end of the connector to `component`; whether it changed.
bool moveEnd(FIConnector* connector, FIGraphComponent*& end, OBID& endId,
             CVList<FIConnector> FIGraphComponent::*attached, FIGraphComponent* component) {
    // Testing before anything moves means a refused call leaves the lists of both components as
    // they were. A null `component` is allowed and empties the end. Emptying an end that is
    // already empty counts as no change, because null equals null.
    if (!connector->fileInfo || component == end || (component && component->fileInfo != connector->fileInfo))
        return false;
    if (end)
        (end->*attached).remove(connector);
    end = component;
    // The identifier must follow the pointer, since the record streams `fromId` and `toId` and not
    // the pointers.
    endId = component ? component->id : OBID();
    if (component)
        (component->*attached).append(connector);
    return true;
}

} // namespace

// `RTTI` is a virtual base, so this class has to initialise it itself; left out, it would be
// default-constructed instead of copied.
FIConnector::FIConnector(const FIConnector& other)
    : RTTI(other), FIComponent(other), fromId(other.fromId), toId(other.toId), width(other.width),
      endX(other.endX), endY(other.endY) {}

FIConnector& FIConnector::operator=(const FIConnector& other) {
    if (this != &other) {
        FIComponent::operator=(other);
        fromId = other.fromId;
        toId = other.toId;
        width = other.width;
        endX = other.endX;
        endY = other.endY;
    }
    return *this;
}

// Takes the end identifiers but not the ends: `from` and `to` stay null and `segments` empty, so
// destroying the record detaches nothing and deletes no segment.
FIConnector::FIConnector(const FIConnector& destroyed, Deletion)
    : FIComponent(destroyed, deletion), fromId(destroyed.fromId), toId(destroyed.toId), width(destroyed.width),
      endX(destroyed.endX), endY(destroyed.endY) {
    enterAsRecord(this, destroyed);
}

FIConnector::FIConnector(FIFileInfo* fileInfo, const Connector& handle, int copy)
    : FIComponent(fileInfo, Component(handle.proxy()), copy) {
    if (Connector_proxy* image = handle.proxy()) {
        // The image has to be loaded before its fields are read.
        image->guardAccess();
        width = image->width;
        endX = image->endX;
        endY = image->endY;
        // Only the identifiers are kept here, because the segments an end may name are made after
        // the connectors. FIGraph::loadContent sets the pointers.
        fromId = identifierOf(image->from);
        toId = identifierOf(image->to);
    }
    enterGraph(this);
}

FIConnector::FIConnector(FIFileInfo* fileInfo, const String& type, FIGraphComponent* start, FIGraphComponent* end)
    : FIComponent(fileInfo, "Connector", type) {
    if (fileInfo) {
        // Uses `moveEnd` and not `setFrom`, so that filling the ends does not pass through
        // `setState(3)`. A refused end stays null with a nil identifier.
        moveEnd(this, from, fromId, &FIGraphComponent::connectorsOut, start);
        moveEnd(this, to, toId, &FIGraphComponent::connectorsIn, end);
    }
    enterGraph(this);
}

FIConnector::~FIConnector() {
    // The loop has no step of its own: it relies on each segment's destructor taking the segment
    // out of `segments`.
    while (!segments.isEmpty())
        delete segments.first();
    // The components hold plain pointers to this connector, which would dangle if it stayed in
    // their lists.
    if (from)
        from->connectorsOut.remove(this);
    if (to)
        to->connectorsIn.remove(this);
    leaveGraph(this);
}

const std::type_info& FIConnector::typeInfo() const {
    return typeid(FIConnector);
}

void* FIConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<FIConnector, FIComponent>(this, type);
}

void FIConnector::setState(int newState) {
    applyChangeRule(this, newState, changeListOf(this));
}

int FIConnector::setType(const String& newType) {
    // The result is the connector's own; the segments are given the type whatever it is, and their
    // results are dropped.
    const int result = FIComponent::setType(newType);
    for (int i = segments.count() - 1; i >= 0; --i)
        segments[i]->setType(newType);
    return result;
}

void FIConnector::setFrom(FIGraphComponent* component) {
    if (moveEnd(this, from, fromId, &FIGraphComponent::connectorsOut, component))
        setState(3);
}

void FIConnector::setTo(FIGraphComponent* component) {
    if (moveEnd(this, to, toId, &FIGraphComponent::connectorsIn, component))
        setState(3);
}

void FIConnector::setWidth(float newWidth) {
    if (fileInfo && floatChanged(width, newWidth)) {
        width = newWidth;
        setState(3);
    }
}

void FIConnector::setEnd(float newX, float newY) {
    if (fileInfo && storeChangedPair(endX, endY, newX, newY))
        setState(3);
}

FISegment* FIConnector::firstSegment() const {
    return chainEnd(segments, &FISegment::previous, &FISegment::next);
}

FISegment* FIConnector::lastSegment() const {
    return chainEnd(segments, &FISegment::next, &FISegment::previous);
}

ORB_ostream& operator<<(ORB_ostream& s, const FIConnector& r) {
    // The reading operator below must keep exactly this order, as the stream carries no field
    // names here.
    return s << static_cast<const FIComponent&>(r) << r.fromId << r.toId << r.width << r.endX << r.endY;
}
ORB_istream& operator>>(ORB_istream& s, FIConnector& r) {
    return s >> static_cast<FIComponent&>(r) >> r.fromId >> r.toId >> r.width >> r.endX >> r.endY;
}
