// The host's commands over the foundation library: configuration variables
// ("k5_var"), installation paths ("k5_path_name"), path arithmetic
// ("location", "path_name"), message texts ("k5_msg"), version facts
// ("versionInfo"), argument files ("args_file"), and two small interpreter
// helpers ("isCommand", "get"). Every failure of these commands is a
// numbered message that becomes the command's Tcl error.
#pragma once

#include <tcl.h>

// Each registers its command(s) in the interpreter; the interpreter wrapper
// calls them in its fixed order.
void registerLocationCommand(Tcl_Interp* interp);
void registerIsCommandCommand(Tcl_Interp* interp);
// "k5_path_name" and "args_file".
void registerInstalledFileCommands(Tcl_Interp* interp);
void registerK5VarCommand(Tcl_Interp* interp);
void registerK5MsgCommand(Tcl_Interp* interp);
void registerVersionInfoCommand(Tcl_Interp* interp);
void registerPathNameCommand(Tcl_Interp* interp);
void registerGetCommand(Tcl_Interp* interp);
