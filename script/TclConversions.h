// The host's text-to-number helpers for command and method handlers. They
// read numbers the way the C library does (base 0: decimal, "0x"
// hexadecimal, a leading "0" octal), which is what the host's commands have
// always accepted, and they put Tcl's usual complaint into the interpreter
// result when a word is no number.
#pragma once

#include <tcl.h>

#include <climits>

// Reads text as a long, an optional sign and white space after the number
// allowed. TCL_OK, or TCL_ERROR with 'expected integer but got "text"'; a
// number a long cannot hold, or one outside min to max, is refused the
// same way, never clamped.
int getLong(Tcl_Interp* interp, const char* text, long& out, long min = LONG_MIN,
            long max = LONG_MAX);

// Reads text as an unsigned long: leading white space is skipped, a "-"
// after it is refused, white space after the number allowed. TCL_OK, or
// TCL_ERROR with 'expected unsigned integer but got "text"' (the text after
// the skipped white space); a number above max is refused the same way,
// never clamped or cut.
int getUnsigned(Tcl_Interp* interp, const char* text, unsigned long& out,
                unsigned long max = ~0UL);

// Reads a word with Tcl's integer parser into an int. Tcl's own parser
// takes anything up to 2^32 - 1 and wraps it; here a number an int cannot
// hold is refused with 'expected integer but got "word"'. TCL_OK, or
// TCL_ERROR with Tcl's text or that one.
int getInt(Tcl_Interp* interp, Tcl_Obj* word, int& out);

// Reads a word with Tcl's double parser and refuses a number that is not
// finite or whose magnitude is above limit ("inf", or 1e39 for a float),
// with 'expected a finite number up to LIMIT but got "word"': such a number
// would reach an output as "inf" or "nan". TCL_OK, or TCL_ERROR with Tcl's
// text or that one.
int getFiniteDouble(Tcl_Interp* interp, Tcl_Obj* word, double limit, double& out);

// Reads a list index relative to a list of count elements: a leading "end"
// stands for count - 1 and a leading "len" for count, and the rest of the
// text follows them, so "end-1" is an expression; the whole text is then
// evaluated as an integer expression. TCL_OK, or TCL_ERROR with the
// expression's error.
int getRelativeIndex(Tcl_Interp* interp, const char* text, int count, long& out);
