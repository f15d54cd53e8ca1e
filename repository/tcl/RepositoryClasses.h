// Registration of the repository Tcl classes: the broker's commands and classes first, then the
// generated class of every repository interface, bases before the classes that name them.
#pragma once

class TclClass;

// Runs once per interpreter; later calls do nothing.
void registerRepositoryClasses();

// The classes of the current registration, one entry per repository class
// at a fixed index (the registration order); no code relies on the numbers:
// a class is reached through X_tcl::tclClass().
constexpr int wrapperClassCount = 104;
extern TclClass* wrapperClassTable[wrapperClassCount];
