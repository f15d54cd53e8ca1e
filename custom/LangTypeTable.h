// `LangTypeTable`, the mapping of the standard types to the types of a
// programming language ("lang_types"). An open array of a standard type
// keeps its mark ("t[][]" gives "a[][]"). The two lookups are those of its
// script object, `TclLangTypeTable`.
#pragma once

#include "custom/LangType.h"
#include "custom/TypeMappingTable.h"

class LangTypeTable : public TypeMappingTable {
public:
    LangTypeTable();
    ~LangTypeTable() override;
    void* castTo(const std::type_info& type) override;

protected:
    MappedType* makeType() override;
};
