// `TclStdTypeTable`, a standard type table that is also a script object of the class
// "StdTypeTable", made by the command "StdTypeTable::createTable"; it lives until a script deletes
// it.
#pragma once

#include "custom/StdTypeTable.h"
#include "custom/TypeTableWrapper.h"

class TclStdTypeTable : public TypeTableWrapper<TclStdTypeTable, StdTypeTable> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    // A new, unloaded table.
    static TclStdTypeTable* create();

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
