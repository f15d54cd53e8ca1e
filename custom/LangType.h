// `LangType`, a type of the programming language a mapping table answers.
#pragma once

#include "custom/MappedType.h"

class LangType : public MappedType {
public:
    ~LangType() override;
    void* castTo(const std::type_info& type) override;
};
