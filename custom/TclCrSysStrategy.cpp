// The script object of the class "CrSysStrategy": see TclCrSysStrategy.h.
#include "custom/TclCrSysStrategy.h"

TclClass* TclCrSysStrategy::tclClass = nullptr;
