// The script object of the class "DbTypeTable": see TclDbTypeTable.h.
#include "custom/TclDbTypeTable.h"

#include "custom/TypeTableClasses.h"

TclClass* TclDbTypeTable::tclClass = nullptr;

TclDbTypeTable* TclDbTypeTable::create() {
    registerTypeTableClasses();
    return makeWrapper(tclClass);
}
