// The standard type object: see StdType.h.
#include "custom/StdType.h"

StdType::~StdType() = default;

void* StdType::castTo(const std::type_info& type) {
    return RTTI::castThrough<StdType, RTTI>(this, type);
}
