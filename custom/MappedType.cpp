// The common part of the mapped types: see MappedType.h.
#include "custom/MappedType.h"

MappedType::~MappedType() = default;

void* MappedType::castTo(const std::type_info& type) {
    return RTTI::castThrough<MappedType, RTTI>(this, type);
}
