// Reading a decimal number out of a configured text (font sizes, colour
// numbers): the C library's rule (leading blanks, a sign, digits, 0 when
// there are none), but a number beyond the int range gives the nearest
// bound instead of an overflow.
#pragma once

// The number at the start of `text`; `end`, when given, is set past the
// characters read (to `text` when none were).
int readSaturatedInt(const char* text, const char** end = nullptr);
