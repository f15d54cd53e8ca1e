// `FINode`, a free-standing node of a diagram: a position and a size.
#pragma once

#include "content/FIGraphComponent.h"

class Node;

class FINode : public FIGraphComponent {
public:
    FINode() = default;
    FINode(const FINode& other);
    FINode& operator=(const FINode& other);
    // Enters the changed nodes of the destroyed node's graph.
    FINode(const FINode& destroyed, Deletion);
    // The node factory of a load: position and size from the image.
    FINode(FIFileInfo* fileInfo, const Node& handle, int copy);
    // A new local node at the origin, created and in the changed nodes.
    FINode(FIFileInfo* fileInfo, const String& type);
    // A loaded node leaves a deletion record unless the content unloads.
    ~FINode() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    void setState(int newState) override;
    // Each stores both values and marks the node when either changed;
    // refused without a file info.
    virtual void setPosition(float newX, float newY);
    virtual void setSize(float newX, float newY);

    float x = 0;
    float y = 0;
    float sizeX = 0;
    float sizeY = 0;
};

// The component record, then x, y, sizeX, sizeY.
ORB_ostream& operator<<(ORB_ostream& s, const FINode& r);
ORB_istream& operator>>(ORB_istream& s, FINode& r);
