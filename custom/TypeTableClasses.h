// Registration of the nine type-table Tcl classes (language, database binding,
// database and standard types).
#pragma once

// Runs once; later calls do nothing.
void registerTypeTableClasses();
