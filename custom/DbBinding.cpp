// The binding of a key: see DbBinding.h.
#include "custom/DbBinding.h"

DbBinding::~DbBinding() = default;

void* DbBinding::castTo(const std::type_info& type) {
    return RTTI::castThrough<DbBinding, RTTI>(this, type);
}
