// Registration of the broker's Tcl commands and classes: the "ORB::" commands, then the classes of
// remote objects and of the broker services, bases first.
#pragma once

// Runs once per interpreter; later calls do nothing. The repository classes name "TclORB_Object"
// and "RemoteFile" as superclasses, so this comes before them.
void registerBrokerClasses();
