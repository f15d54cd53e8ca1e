// What rows and cells share: their class among the components.
#include "content/FIMatrixComponent.h"

#include "repository/Component.h"
#include "repository/MatrixComponent.h"

// Gives rows and cells a class of their own between them and FIComponent: construction and
// assignment pass straight to the base, while typeInfo and castTo make the class known to run-time
// casts.
FIMatrixComponent& FIMatrixComponent::operator=(const FIMatrixComponent& other) {
    FIComponent::operator=(other);
    return *this;
}

FIMatrixComponent::FIMatrixComponent(FIFileInfo* fileInfo, const MatrixComponent& handle, int copy)
    : FIComponent(fileInfo, Component(handle.proxy()), copy) {}

const std::type_info& FIMatrixComponent::typeInfo() const {
    return typeid(FIMatrixComponent);
}

void* FIMatrixComponent::castTo(const std::type_info& type) {
    return RTTI::castThrough<FIMatrixComponent, FIComponent>(this, type);
}
