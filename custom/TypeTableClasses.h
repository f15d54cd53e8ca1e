// Registration of the nine type-table Tcl classes (language, database binding,
// database and standard types).
#pragma once

// Runs once; later calls do nothing. Also made on demand by the creation of
// a table from native code.
void registerTypeTableClasses();
