// The script object of the class "StdTypeTable": see TclStdTypeTable.h.
#include "custom/TclStdTypeTable.h"

#include "custom/TypeTableClasses.h"

TclClass* TclStdTypeTable::tclClass = nullptr;

TclStdTypeTable* TclStdTypeTable::create() {
    registerTypeTableClasses();
    return makeWrapper(tclClass);
}
