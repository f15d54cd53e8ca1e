// Segments: their place in the chain of their connector, their start point,
// change state and record.
#include "content/FISegment.h"

#include "content/Chain.h"
#include "content/FIConnector.h"
#include "content/FIGraph.h"
#include "orb/ORB_streamOperators.h"
#include "repository/Connector.h"
#include "repository/Segment.h"

// Keeps a segment's place in its connector's `segments`, in the chain through `previous` and
// `next`, and in its graph. Constructors attach it to connector and graph, `setConnector` and the
// move methods rearrange it, and the destructor takes it out again. A move unlinks first and links
// afterwards, so the old neighbours are joined before new ones are touched. A new start or
// connector ends in `setState`, which applies the change-list rule.
FISegment::FISegment(const FISegment& other)
    : RTTI(other), FIGraphComponent(other), connectorId(other.connectorId), previousId(other.previousId),
      nextId(other.nextId), startX(other.startX), startY(other.startY) {}

FISegment& FISegment::operator=(const FISegment& other) {
    if (this != &other) {
        FIGraphComponent::operator=(other);
        connectorId = other.connectorId;
        previousId = other.previousId;
        nextId = other.nextId;
        startX = other.startX;
        startY = other.startY;
    }
    return *this;
}

FISegment::FISegment(const FISegment& destroyed, Deletion)
    : FIGraphComponent(destroyed, deletion), connectorId(destroyed.connectorId), previousId(destroyed.previousId),
      nextId(destroyed.nextId), startX(destroyed.startX), startY(destroyed.startY) {
    enterAsRecord(this, destroyed);
}

FISegment::FISegment(FIFileInfo* fileInfo, const Segment& handle, int copy)
    : FIGraphComponent(fileInfo, GraphComponent(handle.proxy()), copy) {
    if (Segment_proxy* image = handle.proxy()) {
        image->guardAccess();
        startX = image->startX;
        startY = image->startY;
        connectorId = identifierOf(image->connector);
        previousId = identifierOf(image->previous);
        nextId = identifierOf(image->next);
        FIGraph* graph = FIGraph::of(fileInfo);
        if (FIConnector* found = graph ? graph->findConnector(image->connector) : nullptr) {
            found->segments.append(this);
            connector = found;
            // After a copying load the connector has a new identifier, which replaces the one from
            // the image. When no connector is found, the image's identifier stays and `connector`
            // is null.
            connectorId = found->id;
        }
    }
    enterGraph(this);
}

FISegment::FISegment(FIFileInfo* fileInfo, const String& type, FIConnector* connector, FISegment* follow)
    : FIGraphComponent(fileInfo, "Segment", type) {
    // A connector of another content leaves the segment without connector and neighbours, yet it
    // still enters the graph below.
    if (fileInfo && connector && connector->fileInfo == fileInfo) {
        this->connector = connector;
        connectorId = connector->id;
        if (follow && follow->connector == connector)
            linkNextTo(this, follow, false);
        else if (FISegment* first = connector->firstSegment())
            linkNextTo(this, first, true);
        // Added after linking, so `firstSegment` was asked while the list did not yet hold this
        // segment.
        connector->segments.append(this);
    }
    enterGraph(this);
}

FISegment::~FISegment() {
    // The neighbours are joined while the segment still has its connector. The connector's list
    // must then drop it, or it would keep a pointer to a destroyed object.
    unlink();
    if (connector)
        connector->segments.remove(this);
    leaveGraph(this);
}

const std::type_info& FISegment::typeInfo() const {
    return typeid(FISegment);
}

void* FISegment::castTo(const std::type_info& type) {
    return RTTI::castThrough<FISegment, FIGraphComponent>(this, type);
}

void FISegment::setState(int newState) {
    applyChangeRule(this, newState, changeListOf(this));
}

void FISegment::setConnector(FIConnector* newConnector, FISegment* follow) {
    if (newConnector && newConnector->fileInfo != fileInfo)
        return;
    unlink();
    if (connector)
        connector->segments.remove(this);
    const OBID before = connectorId;
    // Set before `moveBehind`, which refuses a `follow` whose connector differs from this
    // segment's.
    connector = newConnector;
    connectorId = newConnector ? newConnector->id : OBID();
    if (newConnector) {
        newConnector->segments.append(this);
        moveBehind(follow);
    }
    // A move that changes no neighbour link still changes the record.
    if (connectorId != before)
        setState(3);
}

void FISegment::setStart(float newX, float newY) {
    // Owner and connector are tested first, so a refused call stores neither coordinate.
    if (fileInfo && connector && storeChangedPair(startX, startY, newX, newY))
        setState(3);
}

void FISegment::unlink() {
    unlinkFromChain(this);
}

void FISegment::moveBefore(FISegment* segment) {
    moveNextTo(segment, true);
}

void FISegment::moveBehind(FISegment* segment) {
    moveNextTo(segment, false);
}

void FISegment::setPrevious(FISegment* segment) {
    // The neighbour's side is left alone: after A.setPrevious(B), B's `next` must be set as well
    // for the chain to read the same both ways.
    setLink(this, previous, previousId, segment);
}

void FISegment::setNext(FISegment* segment) {
    setLink(this, next, nextId, segment);
}

bool FISegment::movableNextTo(const FISegment* segment) const {
    return connector && fileInfo && segment != this && (!segment || segment->connector == connector);
}

void FISegment::moveNextTo(FISegment* segment, bool before) {
    // Checked before `unlink`, so a refused move, such as one next to itself, leaves the chain as
    // it was.
    if (!movableNextTo(segment))
        return;
    unlink();
    if (!segment) {
        // In front of the whole chain means behind its last segment, and
        // the other way round.
        segment = before ? connector->lastSegment() : connector->firstSegment();
        // When this is the connector's only segment there is no neighbour to link to, and it stays
        // unlinked.
        if (!segment || segment == this)
            return;
        // Take B out of A, B, C and move it with `before` set and no `segment`: `lastSegment`
        // answers C, the flag turns false, and B is linked behind C, giving A, C, B.
        before = !before;
    }
    linkNextTo(this, segment, before);
}

// The order must match the reader below, which takes the fields back one by one.
ORB_ostream& operator<<(ORB_ostream& s, const FISegment& r) {
    return s << static_cast<const FIComponent&>(r) << r.connectorId << r.previousId << r.nextId << r.startX
             << r.startY;
}
ORB_istream& operator>>(ORB_istream& s, FISegment& r) {
    return s >> static_cast<FIComponent&>(r) >> r.connectorId >> r.previousId >> r.nextId >> r.startX >> r.startY;
}
