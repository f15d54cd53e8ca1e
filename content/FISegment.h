// `FISegment`, one straight piece of a connector. The segments of a connector
// form a chain through `previous` and `next`; the chain, not the order of the
// connector's list, is the drawing order.
#pragma once

#include "content/FIGraphComponent.h"

class Segment;

class FISegment : public FIGraphComponent {
public:
    FISegment() = default;
    // Record fields only: no connector, no neighbours.
    FISegment(const FISegment& other);
    FISegment& operator=(const FISegment& other);
    // Enters the changed segments of the destroyed segment's graph.
    FISegment(const FISegment& destroyed, Deletion);
    // The factory of a load: the start and identifiers from the image. The
    // connector, made before any segment, is linked at once; the neighbours
    // once the whole content exists.
    FISegment(FIFileInfo* fileInfo, const Segment& handle, int copy);
    // A new local segment of `connector` behind `follow` when that is one of
    // the connector's, else in front of the connector's first segment. A
    // connector of another content is not taken.
    FISegment(FIFileInfo* fileInfo, const String& type, FIConnector* connector, FISegment* follow);
    // Leaves the chain, joining its neighbours, and the connector; a loaded
    // segment leaves a deletion record unless the content unloads.
    ~FISegment() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    void setState(int newState) override;
    // Moves the segment to `newConnector` (or to none) behind `follow`, or
    // in front of its first segment. Refused for a connector of another
    // content.
    virtual void setConnector(FIConnector* newConnector, FISegment* follow);
    // Refused without a connector or a file info.
    virtual void setStart(float newX, float newY);
    // Takes the segment out of its chain and joins its neighbours.
    virtual void unlink();
    // Puts the segment in front of `segment` of the same connector, or
    // behind the connector's last one when null.
    virtual void moveBefore(FISegment* segment);
    // Puts the segment behind `segment` of the same connector, or in front
    // of the connector's first one when null.
    virtual void moveBehind(FISegment* segment);
    // These change only this segment.
    void setPrevious(FISegment* segment);
    void setNext(FISegment* segment);

    OBID connectorId;
    OBID previousId;
    OBID nextId;
    float startX = 0;
    float startY = 0;
    FISegment* next = nullptr;
    FIConnector* connector = nullptr;
    FISegment* previous = nullptr;

private:
    // Whether the segment may be moved next to `segment` (null allowed).
    bool movableNextTo(const FISegment* segment) const;
    void moveNextTo(FISegment* segment, bool before);
};

// The component record, then connectorId, previousId, nextId, startX, startY.
ORB_ostream& operator<<(ORB_ostream& s, const FISegment& r);
ORB_istream& operator>>(ORB_istream& s, FISegment& r);
