// `FIMatrixComponent`, a component of a matrix: a row or a cell. It adds
// nothing to the component but its own class.
#pragma once

#include "content/FIComponent.h"

class MatrixComponent;

class FIMatrixComponent : public FIComponent {
public:
    FIMatrixComponent() = default;
    FIMatrixComponent(const FIMatrixComponent& other) : FIComponent(other) {}
    FIMatrixComponent& operator=(const FIMatrixComponent& other);
    FIMatrixComponent(const FIMatrixComponent& destroyed, Deletion) : FIComponent(destroyed, deletion) {}
    FIMatrixComponent(FIFileInfo* fileInfo, const MatrixComponent& handle, int copy);
    FIMatrixComponent(FIFileInfo* fileInfo, const String& className, const String& type)
        : FIComponent(fileInfo, className, type) {}

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
};
