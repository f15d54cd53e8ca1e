// See ObjectHolder.h.
#include "custom/ObjectHolder.h"

// Supplies the destructor and a cast that names RTTI as the base.
ObjectHolder::~ObjectHolder() = default;

void* ObjectHolder::castTo(const std::type_info& type) {
    return RTTI::castThrough<ObjectHolder, RTTI>(this, type);
}
