// The language type table: see LangTypeTable.h.
#include "custom/LangTypeTable.h"

#include "custom/TclLangType.h"

// Specializes `TypeMappingTable` for "lang_types": the lookups are inherited, and `makeType`
// supplies a `TclLangType` where the base needs a new type.
LangTypeTable::LangTypeTable() : TypeMappingTable("lang_types", true) {}

LangTypeTable::~LangTypeTable() = default;

void* LangTypeTable::castTo(const std::type_info& type) {
    return RTTI::castThrough<LangTypeTable, TypeMappingTable>(this, type);
}

MappedType* LangTypeTable::makeType() {
    return TclLangType::make();
}
