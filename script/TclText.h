// The crossing of text between the system and Tcl. The system's text is
// 8-bit Windows-1252 (as its peers and stored data are); Tcl holds UTF-8.
// Every `String` that becomes a Tcl value, and every Tcl word kept as a
// `String`, passes through Tcl's "cp1252" encoding here, so that a character
// keeps its meaning on both sides.
#pragma once

#include "foundation/String.h"

#include <tcl.h>

// The text of a Tcl value as system text.
String tclToString(Tcl_Obj* value);
String tclToString(const char* text);
// A new Tcl value (reference count 0) holding system text.
Tcl_Obj* newTclString(const String& text);
Tcl_Obj* newTclString(const char* text);
