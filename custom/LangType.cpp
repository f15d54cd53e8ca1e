// The programming language type: see LangType.h.
#include "custom/LangType.h"

LangType::~LangType() = default;

void* LangType::castTo(const std::type_info& type) {
    return RTTI::castThrough<LangType, MappedType>(this, type);
}
