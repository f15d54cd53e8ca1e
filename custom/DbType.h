// `DbType`, a type of the database a mapping table answers.
#pragma once

#include "custom/MappedType.h"

class DbType : public MappedType {
public:
    ~DbType() override;
    void* castTo(const std::type_info& type) override;
};
