// Registration of the Tcl classes of customization locations, knowledge databases and file
// strategies.
#pragma once

// Called once by the program's start-up.
void registerLocationClasses();
