// The system's Windows-1252 text as part of a file or directory name on
// this machine. A local path is the person's: it is named in the locale's
// encoding, the program uses those bytes on disk and a script is answered
// the same path. The program's start-up installs the scripting host's
// conversion (it is Tcl's, so that a script's own names and the ones built
// here agree); without it plain ASCII, the same in every encoding, is used
// as it is, and any other name is refused with the internal error 210145.
#pragma once

#include "foundation/LocalText.h"
#include "foundation/String.h"

// `toLocal` answers false, with its numbered message posted, when the
// locale's encoding cannot hold the text or the text holds a NUL; out is
// then as it was. `shown` turns a local name back into system text for a
// message, never failing.
using LocalNameConversion = bool (*)(const char* text, int length, String& out);
using ShownConversion = String (*)(const char* local);
void setLocalNameConversions(LocalNameConversion toLocal, ShownConversion shown);

// `text` (Windows-1252) in the locale's encoding in `out`; false, out
// untouched and a numbered message posted, when it cannot be a local name.
bool localNameOf(const String& text, String& out);

// A local name (a path the program uses on disk) as a message parameter: the
// console and the script get it as written, the message's own text holds it
// as the system's text.
LocalText shownLocalName(const char* local);
