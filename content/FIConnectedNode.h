// `FIConnectedNode`, a node that hangs on another graph component (a note on
// a class, a state on a segment).
#pragma once

#include "content/FIGraphComponent.h"

class ConnectedNode;

class FIConnectedNode : public FIGraphComponent {
public:
    FIConnectedNode() = default;
    // Record fields only: no component.
    FIConnectedNode(const FIConnectedNode& other);
    FIConnectedNode& operator=(const FIConnectedNode& other);
    // Enters the changed connected nodes of the destroyed node's graph.
    FIConnectedNode(const FIConnectedNode& destroyed, Deletion);
    // The factory of a load: geometry and `fromId` from the image; the
    // component is linked once the whole content exists.
    FIConnectedNode(FIFileInfo* fileInfo, const ConnectedNode& handle, int copy);
    // A new local node on `component`, which is taken only when it belongs
    // to the same content.
    FIConnectedNode(FIFileInfo* fileInfo, const String& type, FIGraphComponent* component);
    // Leaves its component; a loaded node leaves a deletion record unless the
    // content unloads.
    ~FIConnectedNode() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    void setState(int newState) override;
    // Refused for the current component, one of another content, or without
    // a file info.
    virtual void setFrom(FIGraphComponent* component);
    virtual void setPosition(float newX, float newY);
    virtual void setSize(float newX, float newY);

    OBID fromId;
    float x = 0;
    float y = 0;
    float sizeX = 0;
    float sizeY = 0;
    FIGraphComponent* from = nullptr;
};

// The component record, then fromId, x, y, sizeX, sizeY.
ORB_ostream& operator<<(ORB_ostream& s, const FIConnectedNode& r);
ORB_istream& operator>>(ORB_istream& s, FIConnectedNode& r);
