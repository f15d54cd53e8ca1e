// Registration of the reverse-engineering Tcl classes, after the process-wide drawing device and
// its two fonts are made.
#pragma once

// Called last by the program's start-up.
void registerReverseEngineeringClasses();
