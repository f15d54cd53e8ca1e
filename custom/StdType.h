// `StdType`, one standard type as a type text asked for it: the trimmed
// text with its indices ("string[10]") and its base name ("string").
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class StdType : public virtual RTTI {
public:
    StdType() = default;
    StdType(const StdType&) = delete;
    StdType& operator=(const StdType&) = delete;
    ~StdType() override;
    void* castTo(const std::type_info& type) override;

    String name;
    int index1 = 0;
    int index2 = 0;
    int isArray = 0;
    int nrIndices = 0;
    String shortName;
};
