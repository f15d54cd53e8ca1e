// What nodes, connected nodes and segments share: the connectors and
// connected nodes attached to them, which are detached, not destroyed, when
// the component goes.
#include "content/FIGraphComponent.h"

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "repository/GraphComponent.h"

FIGraphComponent& FIGraphComponent::operator=(const FIGraphComponent& other) {
    FIComponent::operator=(other);
    return *this;
}

FIGraphComponent::FIGraphComponent(FIFileInfo* fileInfo, const GraphComponent& handle, int copy)
    : FIComponent(fileInfo, Component(handle.proxy()), copy) {}

FIGraphComponent::~FIGraphComponent() {
    // Only objects of this content are attached, and their setters take them
    // out of these lists, so each loop ends.
    while (!connectedNodes.isEmpty())
        connectedNodes.first()->setFrom(nullptr);
    while (!connectorsOut.isEmpty())
        connectorsOut.first()->setFrom(nullptr);
    while (!connectorsIn.isEmpty())
        connectorsIn.first()->setTo(nullptr);
}

const std::type_info& FIGraphComponent::typeInfo() const {
    return typeid(FIGraphComponent);
}

void* FIGraphComponent::castTo(const std::type_info& type) {
    return RTTI::castThrough<FIGraphComponent, FIComponent>(this, type);
}
