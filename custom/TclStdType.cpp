// The script object of the class "StdType": see TclStdType.h.
#include "custom/TclStdType.h"

TclClass* TclStdType::tclClass = nullptr;
