// `DbTypeTable`, the mapping of the standard types to the types of a
// database system ("db_types"). An open array of a standard type ("t[]")
// gets the database's two brackets with nothing between them.
#pragma once

#include "custom/DbType.h"
#include "custom/TypeMappingTable.h"

class DbTypeTable : public TypeMappingTable {
public:
    DbTypeTable();
    ~DbTypeTable() override;
    void* castTo(const std::type_info& type) override;

    // The database type of a database type text ("d(10)"), or null.
    DbType* getType(const String& text);
    // The database type for a standard type text ("s[10]"), or null.
    DbType* getTypeByStdTypeName(const String& text);

protected:
    MappedType* makeType() override;
};
