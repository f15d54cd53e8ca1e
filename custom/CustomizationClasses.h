// Registration of the customization Tcl classes "CustObjHandler", "CustObjectSpec", "ModuleHandler"
// and "ModuleSpec".
#pragma once

// Called once by the program's start-up.
void registerCustomizationClasses();
