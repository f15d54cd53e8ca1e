// `TclDbTypeTable`, a database type table that is also a script object of the class "DbTypeTable",
// made by the command "DbTypeTable::createTable"; it lives until a script deletes it.
#pragma once

#include "custom/DbTypeTable.h"
#include "custom/TypeTableWrapper.h"

class TclDbTypeTable : public TypeTableWrapper<TclDbTypeTable, DbTypeTable> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    // A new, unloaded table.
    static TclDbTypeTable* create();

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
