// `TclLangTypeTable`, a language type table that is also a script object of the class
// "LangTypeTable", made by the command "LangTypeTable::createTable" or by
// reverse engineering (`create`), which calls its lookups natively; it lives
// until a script deletes it. Like every lookup of the type tables, the two
// leave the messages of the load in the process-wide handler.
#pragma once

#include "custom/LangTypeTable.h"
#include "custom/TypeTableWrapper.h"

class TclLangTypeTable : public TypeTableWrapper<TclLangTypeTable, LangTypeTable> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    // A new, unloaded table.
    static TclLangTypeTable* create();

    // The language type of a language type text, or null.
    LangType* getType(const String& text);
    // The language type for a standard type text, or null.
    LangType* getTypeByStdTypeName(const String& text);

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
