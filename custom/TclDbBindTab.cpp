// The script object of the class "DbBindTab": see TclDbBindTab.h.
#include "custom/TclDbBindTab.h"

#include "custom/TypeTableClasses.h"

TclClass* TclDbBindTab::tclClass = nullptr;

TclDbBindTab* TclDbBindTab::create() {
    registerTypeTableClasses();
    return makeWrapper(tclClass);
}
