// `StdTypeTable`, the table of the standard types ("stand_types"): each
// record names a type and the index ranges it admits; a lookup of a type
// text answers the `StdType` of that text, checked against the ranges.
#pragma once

#include "custom/LangTable.h"
#include "custom/StdType.h"
#include "custom/StdTypeInfo.h"
#include "foundation/Dictionary.h"

class StdTypeTable : public LangTable {
public:
    StdTypeTable();
    // Destroys its types (their commands go with them), records and texts.
    ~StdTypeTable() override;
    void* castTo(const std::type_info& type) override;

    // The standard type of a type text, or null; loads the table first. Each
    // text is examined once: later calls answer the first answer. An index
    // outside its range prints WARNING 316002 (value, base name, low, high)
    // at once, collects nothing, and answers null.
    StdType* getType(const String& text);
    // 1 when getType finds the text.
    int isStdType(const String& text);

    // Five fields a record: name and the four bounds. A bad record posts the
    // reader's messages and ERROR 316001; the records before it stay.
    void readFile(const PathName& path) override;

    // Every answer, under the text exactly as asked.
    Dictionary<String, StdType> types;
    // The records, by name.
    Dictionary<String, StdTypeInfo> infos;
    // Every text ever asked.
    Dictionary<String, String> asked;

private:
    StdType* examine(const String& text);
};
