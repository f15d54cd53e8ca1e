// `PropLocation`, a place of the "prop" database: the common fields and the
// kind and type of the container (empty means any).
#pragma once

#include "custom/CustLocation.h"

class PropLocation : public CustLocation {
public:
    void* castTo(const std::type_info& type) override;
    int matches(const CustLocation* stored) const override;
    // The container kind and type, phase, diagram, component and label
    // types and the condition in lower-case hexadecimal, joined by "_".
    String asString() const;

    String containerKind;
    String containerType;
};
