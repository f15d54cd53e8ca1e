// `MappedType`, what the database and the language types have in common: a
// type of the target notation with its indices ("d(10)"), that name without
// them ("d") and the standard type text it stands for ("s(10)").
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class MappedType : public virtual RTTI {
public:
    MappedType() = default;
    MappedType(const MappedType&) = delete;
    MappedType& operator=(const MappedType&) = delete;
    ~MappedType() override;
    void* castTo(const std::type_info& type) override;

    String name;
    String shortName;
    String stdTypeName;
};
