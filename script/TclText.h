// The crossing of text between the system and Tcl, which holds UTF-8.
//
// - The suite's side: the system's own text is 8-bit Windows-1252, as its
//   peers, stored data and the files of the suite's other programs are.
//   A Tcl word the system uses is converted by `windowsText` (one word) or
//   `windowsWords` (several), which refuse a word Windows-1252 cannot hold
//   (210099) or that holds a NUL (210141): the command then fails and does
//   nothing, and no "?" or text cut short is ever passed on. A word named
//   in a message is shown (`tclToShown`), never converted: a message
//   cannot fail. `newTclString` brings system text into Tcl.
// - The person's side: file names, command-line arguments, the environment
//   and the console are in the process locale's encoding, which is Tcl's
//   system encoding, as it is for tclsh. A script's word that names a file
//   is converted by `fileNameText` (or several by `localWords`), as Tcl's
//   own commands convert it (a character beyond U+FFFF included), refusing
//   a NUL (210141) and a character the locale cannot hold (210142); other
//   text of that side passes as Tcl converts it. The system's names become
//   local names through `installTextConversions` (foundation/LocalNames.h).
//
// Each refusal names the first character that cannot be held, by its code
// point and its position, and quotes the text up to it (its last 60
// characters at most); a NUL's refusal quotes the rest of the word too.
#pragma once

#include "foundation/LocalText.h"
#include "foundation/MessageTemplate.h"
#include "foundation/String.h"

#include <tcl.h>

#include <vector>

// The suite's side.

// The text of a Tcl value as system text in out; false after posting the
// refusal, out then as it was.
bool windowsText(Tcl_Obj* value, String& out);
bool windowsText(const char* text, String& out);
// Every word as system text, appended to out in their order; the first
// that cannot be held posts its refusal, and the answer is false with out
// as it was. A command converts the words it uses before it does anything.
bool windowsWords(int count, Tcl_Obj* const words[], std::vector<String>& out);
// A Tcl text as a message shows it: a NUL and the characters Windows-1252
// cannot hold as "\u" escapes, and nothing posted.
String tclToShown(const char* text);
String tclToShown(Tcl_Obj* value);
// The same as a message parameter of the person's: the characters
// Windows-1252 cannot hold and the locale can stay the person's, so that the
// console and the script get them as written.
LocalText tclToShownAsWritten(Tcl_Obj* value);
// A message's text as a Tcl value (reference count 0): the system's text
// converted, the person's runs as written.
Tcl_Obj* newTclMessageText(const MessageTemplate& text);
// A new Tcl value (reference count 0) holding system text.
Tcl_Obj* newTclString(const String& text);
Tcl_Obj* newTclString(const char* text);

// The person's side.

// A script's word naming a local file, in the locale's encoding in out;
// false after posting the refusal, out then as it was.
bool fileNameText(Tcl_Obj* value, String& out);
bool fileNameText(const char* text, String& out);
// Every word as a local file name, appended to out in their order; the
// first that cannot name one posts its refusal, and the answer is false with
// out as it was.
bool localWords(int count, Tcl_Obj* const words[], std::vector<String>& out);
// The text of a Tcl value in the locale's encoding, as Tcl converts it: an
// argument, a line for the console, a variable of the environment.
String tclToLocal(Tcl_Obj* value);
String tclToLocal(const char* text);
// A new Tcl value (reference count 0) of text in the locale's encoding.
Tcl_Obj* newTclLocal(const char* text);
// The system's text in the locale's encoding, as the console shows it.
String localOfWindows(const char* text);
// Makes the console (foundation/ConsoleText.h) and `localNameOf` of the
// layers below convert with Tcl's encodings; the program's start-up calls
// it. Until the interpreter has started Tcl's encodings, text beyond ASCII
// reaches the console as it is and cannot become a local name (210145).
void installTextConversions();
// Called by the interpreter's creation once Tcl has its encodings.
void noteTclEncodingsStarted();
// Where Tcl has no encoding for the locale's codeset it would take the
// person's bytes for Latin-1 and pass them on as other characters. Then the
// system encoding becomes the C library's converter for the codeset, so the
// person's text is read and written as the locale writes it; a byte not
// valid in the codeset (every byte beyond ASCII where the C library has no
// converter either) reads as a character of its own (U+DC80 to U+DCFF) that
// goes back out as the same byte, so Tcl's own commands name the person's
// files as written, while the suite's side refuses it (210099); a character
// the codeset cannot hold cannot be written as a local name (210142) and
// shows as "?". Where the C library has no converter, posts 210143 naming
// the codeset and answers true; called once, after Tcl has chosen its system
// encoding.
bool guardUnknownLocaleCodeset();
