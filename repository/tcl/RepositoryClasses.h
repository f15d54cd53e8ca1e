// Registration of the repository Tcl classes: the broker's commands and classes first, then the
// generated class of every repository interface, bases before the classes that name them.
#pragma once

// Runs once; later calls do nothing.
void registerRepositoryClasses();
