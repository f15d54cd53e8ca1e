// Small text utilities: white-space removal and trimming, and replacing a
// set of characters. White space is what isLocaleSpace says of each
// character as an unsigned byte.
//
// Finding a character in NUL-terminated text is done with the C library's
// index and rindex (<strings.h>), which answer the first and the last
// occurrence or null; they are not redefined here.
#pragma once

#include "foundation/String.h"

#include <strings.h>

// The text without its white-space characters, at most `maximumLength`
// characters of it (-1: no limit). Shares the buffer of `text` when nothing
// was removed or cut.
String removeWhitespace(const String& text, int maximumLength = -1);

// The numbers of white-space characters at the start and at the end. A text
// that is all white space has `leading` equal to its length and `trailing` 0.
void countOuterWhitespace(const String& text, int& leading, int& trailing);

// The text without its leading and/or trailing white space. Shares the
// buffer of `text` when nothing is cut.
String trim(const String& text, bool leading = true, bool trailing = true);

// A copy of `text` in which every character that occurs in `set` is
// `replacement`.
String replaceCharacters(const String& text, const String& set, char replacement);
