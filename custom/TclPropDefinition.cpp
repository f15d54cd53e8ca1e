// The script object of the class "PropDefinition": see TclPropDefinition.h.
#include "custom/TclPropDefinition.h"

TclClass* TclPropDefinition::tclClass = nullptr;
