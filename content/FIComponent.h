// `FIComponent`, a content part with a component type and labels: the base
// of every node, connector, segment, row and cell.
#pragma once

#include "content/FIPart.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

class Component;
class FILabel;

class FIComponent : public FIPart, public virtual RTTI {
public:
    FIComponent() = default;
    FIComponent(const FIComponent& other);
    FIComponent& operator=(const FIComponent& other);
    FIComponent(const FIComponent& destroyed, Deletion);
    // Loaded: the type from the image; appended to the file info's components.
    FIComponent(FIFileInfo* fileInfo, const Component& handle, int copy);
    // New local component; appended to the file info's components.
    FIComponent(FIFileInfo* fileInfo, const String& className, const String& type);
    // Destroys the labels from the front, then leaves the components.
    ~FIComponent() override;

    const std::type_info& typeInfo() const override;
    // This object when `type` is its class or a base, else null.
    virtual void* isA(const std::type_info& type);
    void* castTo(const std::type_info& type) override;
    // 1 when unchanged; 0 and no change without a file info.
    virtual int setType(const String& newType);
    // The last label of that type, or null.
    virtual FILabel* findLabel(const String& labelType);

    String type;
    // Owned.
    CVList<FILabel> labels;
};

// Whether a coordinate or size setter would change the value: an unordered
// comparison (a NaN on either side) counts as no change.
inline bool floatChanged(float current, float given) {
    return current < given || current > given;
}

// The object record, then type.
ORB_ostream& operator<<(ORB_ostream& s, const FIComponent& r);
ORB_istream& operator>>(ORB_istream& s, FIComponent& r);
