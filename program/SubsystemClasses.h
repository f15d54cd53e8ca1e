// The Tcl classes of every subsystem, registered as the program's start-up
// does; the tests that walk every class the program has call it too.
#pragma once

// Registers them in an order that registers every superclass before the
// classes that name it.
void registerSubsystemClasses();
