// Registration of the property-editing Tcl classes "PIProperty", "PIPropItemRef" and "PIPropInfo".
#pragma once

// Called once by the program's start-up.
void registerPropertyEditingClasses();
