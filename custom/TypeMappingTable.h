// `TypeMappingTable`, what the database and the language type tables share:
// records that map standard type names to the names of a target notation,
// read from "db_types" or "lang_types", and lookups in both directions that
// carry indices across in the brackets of each side. Each table has a
// standard type table of its own.
//
// A record lives in two dictionaries, and a later record may replace it in
// one while the other keeps it; so the table also keeps every record it read
// in one list of its own, and each is destroyed exactly once, with the table.
#pragma once

#include "custom/LangTable.h"
#include "custom/MappedType.h"
#include "custom/StdTypeTable.h"
#include "custom/TypeMappingInfo.h"
#include "foundation/CVList.h"
#include "foundation/Dictionary.h"

class TypeMappingTable : public LangTable {
public:
    ~TypeMappingTable() override;
    void* castTo(const std::type_info& type) override;

    // Three fields a record; a bad one posts the reader's messages and ERROR
    // 316001 with the table's file text ("db_types.db_types").
    void readFile(const PathName& path) override;

    // Answers of lookUpByStdTypeName and of lookUpType, by the text as asked.
    Dictionary<String, MappedType> typesByStdName;
    Dictionary<String, MappedType> types;
    Dictionary<String, TypeMappingInfo> infosByTypeName;
    Dictionary<String, TypeMappingInfo> infosByStdName;
    StdTypeTable stdTypeTable;
    Dictionary<String, String> askedByStdName;
    Dictionary<String, String> asked;

protected:
    // fileWord is the table's file word; with keepOpenArrayMark, an open
    // array of a standard type ("t[][]") keeps its mark in the target name
    // ("a[][]") instead of getting the target's two brackets ("a[]").
    TypeMappingTable(const char* fileWord, bool keepOpenArrayMark);

    // The type of the target notation for a type text of that notation, or
    // null. Each text is examined once per table.
    MappedType* lookUpType(const String& text);
    // The type of the target notation for a standard type text, or null.
    MappedType* lookUpByStdTypeName(const String& text);

    // A new answer object of the table's kind.
    virtual MappedType* makeType() = 0;

private:
    MappedType* examineType(const String& text);
    MappedType* examineStdTypeName(const String& text);
    MappedType* newType(const String& name, const String& shortName, const String& stdTypeName);

    const char* fileWord_;
    bool keepOpenArrayMark_;
    CVList<TypeMappingInfo> records_;
};
