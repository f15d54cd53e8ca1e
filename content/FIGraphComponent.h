// `FIGraphComponent`, a diagram component that connectors can end on and
// connected nodes can hang on: a node, a connected node or a segment. It
// knows the connectors and connected nodes attached to it, so that it can
// detach them when it goes.
#pragma once

#include "content/FIComponent.h"

class FIConnectedNode;
class FIConnector;
class GraphComponent;

class FIGraphComponent : public FIComponent {
public:
    FIGraphComponent() = default;
    // Record fields only: the attached connectors and nodes are not copied.
    FIGraphComponent(const FIGraphComponent& other) : FIComponent(other) {}
    FIGraphComponent& operator=(const FIGraphComponent& other);
    FIGraphComponent(const FIGraphComponent& destroyed, Deletion) : FIComponent(destroyed, deletion) {}
    FIGraphComponent(FIFileInfo* fileInfo, const GraphComponent& handle, int copy);
    FIGraphComponent(FIFileInfo* fileInfo, const String& className, const String& type)
        : FIComponent(fileInfo, className, type) {}
    // The connected nodes and connectors attached here stay, with this end
    // nil, and are marked modified.
    ~FIGraphComponent() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // Not owned.
    CVList<FIConnector> connectorsOut;
    CVList<FIConnector> connectorsIn;
    CVList<FIConnectedNode> connectedNodes;
};

// Stores both values when either changes; whether it did.
inline bool storeChangedPair(float& a, float& b, float newA, float newB) {
    if (!floatChanged(a, newA) && !floatChanged(b, newB))
        return false;
    a = newA;
    b = newB;
    return true;
}
