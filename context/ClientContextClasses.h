// Registration of the client context's Tcl classes "LevelPath", "ClientContext" and
// "ClContextSubscriber", and of its two wrapper factories.
#pragma once

// Called once by the program's start-up.
void registerClientContextClasses();
