// The script object of the class "CrFileStrategy": see TclCrFileStrategy.h.
#include "custom/TclCrFileStrategy.h"

TclClass* TclCrFileStrategy::tclClass = nullptr;
