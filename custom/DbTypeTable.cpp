// The database type table: see DbTypeTable.h.
#include "custom/DbTypeTable.h"

#include "custom/TclDbType.h"

// Answers lookups by casting what the base table finds to DbType. The casts are unchecked, so
// makeType must go on making objects that are DbTypes.
DbTypeTable::DbTypeTable() : TypeMappingTable("db_types", false) {}

DbTypeTable::~DbTypeTable() = default;

void* DbTypeTable::castTo(const std::type_info& type) {
    return RTTI::castThrough<DbTypeTable, TypeMappingTable>(this, type);
}

DbType* DbTypeTable::getType(const String& text) {
    return static_cast<DbType*>(lookUpType(text));
}

DbType* DbTypeTable::getTypeByStdTypeName(const String& text) {
    return static_cast<DbType*>(lookUpByStdTypeName(text));
}

MappedType* DbTypeTable::makeType() {
    return TclDbType::make();
}
