// The script object of the class "DbBinding": see TclDbBinding.h.
#include "custom/TclDbBinding.h"

TclClass* TclDbBinding::tclClass = nullptr;

DbBinding* TclDbBinding::make() {
    return makeAnswer();
}
