// Registration of the customization Tcl classes "CustObjHandler", "CustObjectSpec", "ModuleHandler"
// and "ModuleSpec", and the lookups by which other classes take such objects as arguments.
#pragma once

class CustObjHandler;
class CustObjectSpec;
class ModuleHandler;
class ModuleSpec;

// Called once by the program's start-up.
void registerCustomizationClasses();

// The native part of the object of that name; null after 210036 (no such
// object) or 210037 (name, class name).
ModuleHandler* findModuleHandler(const char* name);
ModuleSpec* findModuleSpec(const char* name);
CustObjHandler* findCustObjHandler(const char* name);
CustObjectSpec* findCustObjectSpec(const char* name);
