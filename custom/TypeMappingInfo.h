// `TypeMappingInfo`, one record of a type mapping file ("db_types",
// "lang_types"): a standard type name, the name of the type in the target
// notation, and the two characters written around indices there (any other
// length: the type takes no indices in that notation). The records of the
// two files are of this one shape, `DbTypeInfo` and `LangTypeInfo`.
#pragma once

#include "foundation/String.h"

struct TypeMappingInfo {
    String stdTypeName;
    String typeName;
    String indexBrackets;
};

using DbTypeInfo = TypeMappingInfo;
using LangTypeInfo = TypeMappingInfo;
