// Registration of the property-editing Tcl classes "PIProperty", "PIPropItemRef" and "PIPropInfo",
// and the installation of the bodies of the repository Tcl methods that read content's records.
#pragma once

// Called once by the program's start-up, after the repository's classes.
void registerPropertyEditingClasses();
// Installs the bodies of the repository's content methods
// (repository/tcl/ContentMethods.h); the program's start-up calls it.
void installContentMethods();
