// The script object of the class "LangTypeTable": see TclLangTypeTable.h.
#include "custom/TclLangTypeTable.h"

#include "custom/TypeTableClasses.h"

// Creates the table as a script object and gives native callers lookups with a typed result.
TclClass* TclLangTypeTable::tclClass = nullptr;

TclLangTypeTable* TclLangTypeTable::create() {
    // Registration must come first, because tclClass starts as null and makeWrapper needs the
    // class object.
    registerTypeTableClasses();
    return makeWrapper(tclClass);
}

LangType* TclLangTypeTable::getType(const String& text) {
    return static_cast<LangType*>(lookUpType(text));
}

LangType* TclLangTypeTable::getTypeByStdTypeName(const String& text) {
    return static_cast<LangType*>(lookUpByStdTypeName(text));
}
