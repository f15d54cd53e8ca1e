// How the free texts of a model reach the import script: none of them may
// add a line or a command to it.
#pragma once

#include "foundation/String.h"

// The text as one Tcl word: with `escapeControls` the bytes 7 to 13 as
// \a \b \t \n \v \f \r; a backslash before `"`, `$`, `[` and `\`; with
// `addQuotes` inside double quotes.
String tclQuote(const String& text, int escapeControls, int addQuotes);

// A name written as a command word (a label type, a property name, a
// connection type): bare when it is plainly one word, else quoted.
String scriptWord(const String& text);

// A name inside the quotes of a trace line that itself stands in braces:
// as inside `tclQuote`'s quotes, braces also escaped.
String traceText(const String& text);

// A name in a comment line: line ends become blanks.
String commentText(const String& text);

// A number as "%g" writes it, whatever the locale.
String scriptNumber(double value);
