// The database type: see DbType.h.
#include "custom/DbType.h"

DbType::~DbType() = default;

void* DbType::castTo(const std::type_info& type) {
    return RTTI::castThrough<DbType, MappedType>(this, type);
}
