// `FIConnector`, a line between two graph components, drawn by the chain of
// its segments. It is no graph component itself: a connector that ends on
// another connector ends on one of its segments.
#pragma once

#include "content/FIComponent.h"

class Connector;
class FIGraphComponent;
class FISegment;

class FIConnector : public FIComponent {
public:
    FIConnector() = default;
    // Record fields only: no ends, no segments.
    FIConnector(const FIConnector& other);
    FIConnector& operator=(const FIConnector& other);
    // Enters the changed connectors of the destroyed connector's graph.
    FIConnector(const FIConnector& destroyed, Deletion);
    // The factory of a load: geometry and end identifiers from the image; the
    // ends are linked once the whole content exists.
    FIConnector(FIFileInfo* fileInfo, const Connector& handle, int copy);
    // A new local connector; an end of another content is left empty.
    FIConnector(FIFileInfo* fileInfo, const String& type, FIGraphComponent* start, FIGraphComponent* end);
    // Destroys the segments, then leaves both ends; a loaded connector leaves
    // a deletion record unless the content unloads.
    ~FIConnector() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    void setState(int newState) override;
    // The segments take the type too.
    int setType(const String& newType) override;
    // Each is refused for the current end, one of another content, or
    // without a file info.
    virtual void setFrom(FIGraphComponent* component);
    virtual void setTo(FIGraphComponent* component);
    virtual void setWidth(float newWidth);
    virtual void setEnd(float newX, float newY);
    // The head of the drawn chain: a segment without a previous one,
    // preferring one that has a next; null without segments.
    FISegment* firstSegment() const;
    // The mirror: no next, preferring one with a previous.
    FISegment* lastSegment() const;

    OBID fromId;
    OBID toId;
    float width = 0;
    float endX = 0;
    float endY = 0;
    // Owned, in creation order (not drawing order).
    CVList<FISegment> segments;
    FIGraphComponent* from = nullptr;
    FIGraphComponent* to = nullptr;
};

// The component record, then fromId, toId, width, endX, endY.
ORB_ostream& operator<<(ORB_ostream& s, const FIConnector& r);
ORB_istream& operator>>(ORB_istream& s, FIConnector& r);
