// The argument words of the generated Tcl methods over remote interfaces,
// converted by their kinds. Each answers 0 with the value set, or 1 after
// posting why the word does not convert; the method then fails with those
// messages before anything is sent.
#pragma once

#include <tcl.h>

#include "foundation/String.h"
#include "orb/ORB_Sequence.h"

class Date;
class PathName;
class VersionNumber;

// The word as system text; a character Windows-1252 cannot hold gives
// 210099 (the text).
int stringArgument(Tcl_Obj* word, String& out);
// Tcl's integer parser, a number an int cannot hold refused (getInt); the
// error text becomes 210048.
int intArgument(Tcl_Obj* word, int& out);
// getUnsigned: blanks around the number, decimal, "0x" hexadecimal or
// leading-"0" octal, no "-", nothing above the wire's 32 bits; its error
// text becomes 210048.
int unsignedArgument(Tcl_Obj* word, unsigned long& out);
// Tcl's double parser, a number that is not finite refused
// (getFiniteDouble); the error text becomes 210048.
int doubleArgument(Tcl_Obj* word, double& out);
// The same for a single-precision value: nothing a float cannot hold.
int floatArgument(Tcl_Obj* word, float& out);
// Seconds since 1970, through Tcl's integer parser.
int dateArgument(Tcl_Obj* word, Date& out);
// Exactly one character, else 210038 (the word).
int charArgument(Tcl_Obj* word, char& out);
// A Tcl list, one string per element; the empty word is the empty
// sequence. A word that is no list gives Tcl's error as 210048, an element
// Windows-1252 cannot hold 210099.
int stringsArgument(Tcl_Obj* word, ORB_Sequence<String>& out);
// A version number, and a path the repository keeps: system text, refused
// as a string is.
int versionArgument(Tcl_Obj* word, VersionNumber& out);
int pathArgument(Tcl_Obj* word, PathName& out);
// A path naming a file on this machine: the person's text, in the locale's
// encoding; a NUL or a character the locale cannot hold is refused.
int localPathArgument(Tcl_Obj* word, PathName& out);
