// The crossing of text between the system and Tcl, which holds UTF-8. Two
// sides, each with its one pair of conversions:
//
// - The suite's side: the system's own text is 8-bit Windows-1252, as its
//   peers, stored data and the files of the suite's other programs are.
//   Every `String` of that kind that becomes a Tcl value, and every Tcl word
//   kept as such a `String`, passes through Tcl's "cp1252" encoding here. A
//   character Windows-1252 cannot hold is refused (message 210099 naming the
//   text), never turned into "?".
// - The person's side: file names, command-line arguments, the environment
//   and the console are in the process locale's encoding, which is Tcl's
//   system encoding, as it is for tclsh.
#pragma once

#include "foundation/String.h"

#include <tcl.h>

#include <initializer_list>

// The text of a Tcl value as system text. A character Windows-1252 cannot
// hold posts 210099 on the current handler (the text stands in it with that
// character as a "\u" escape) and stands as "?" in the answer; callers that
// pass the text on test for that first (windowsText).
String tclToString(Tcl_Obj* value);
String tclToString(const char* text);
// The same, answering false after posting 210099 instead; out is then as
// it was.
bool windowsText(Tcl_Obj* value, String& out);
bool windowsText(const char* text, String& out);
// Whether Windows-1252 holds the text of every word; the first it cannot
// hold posts 210099 and the answer is false. A command checks the words it
// passes on as system text with this before it does anything.
bool windowsWords(std::initializer_list<Tcl_Obj*> words);
bool windowsWords(int count, Tcl_Obj* const words[]);
// A Tcl text as a message shows it: the characters Windows-1252 cannot hold
// as "\u" escapes, and nothing posted.
String tclToShown(const char* text);
String tclToShown(Tcl_Obj* value);
// A new Tcl value (reference count 0) holding system text.
Tcl_Obj* newTclString(const String& text);
Tcl_Obj* newTclString(const char* text);

// The text of a Tcl value in the locale's encoding (a file name, an
// argument, a line for the console).
String tclToLocal(Tcl_Obj* value);
String tclToLocal(const char* text);
// A new Tcl value (reference count 0) of text in the locale's encoding.
Tcl_Obj* newTclLocal(const char* text);
// The system's text in the locale's encoding, as the console shows it.
String localOfWindows(const char* text);
