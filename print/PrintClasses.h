// Registration of the print Tcl classes: "Printer", the print-outs of every diagram type and
// "GrDevice".
#pragma once

// Called once by the program's start-up.
void registerPrintClasses();
