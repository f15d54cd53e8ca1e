// The radix-64 text form: any byte sequence as a text of letters, digits,
// "_" and ".", so that identifiers made of arbitrary bytes can travel as
// Tcl words and inside file names. The text is the byte count in the count
// encoding, then four characters per group of three bytes, without padding.
#pragma once

#include "foundation/String.h"

// The 64 characters; the one at index i stands for the 6-bit value i.
extern const char radix64Alphabet[65];

// The value of character `c` (its low seven bits), or -1 when it is not in
// the alphabet.
int radix64Value(char c);

// The longest count encoding of an int: five "." prefixes and six digits.
inline constexpr int maximumCountEncoding = 11;

// Writes the count encoding of n (0 or more): one character for n up to 62,
// else ".", the encoding of n / 63 and the encoding of n mod 63 (63 is
// ".BA"). Returns the position after it; room for `maximumCountEncoding`
// characters is enough.
char* encodeCount(int n, char* out);

// Reads one count encoding at `text`. Returns the position after it and
// stores the count in n, or returns null when a character is outside the
// alphabet, when the prefixes nest deeper than any int needs, or when the
// count exceeds the largest int.
const char* decodeCount(const char* text, int& n);

// The text form of the n bytes at `bytes`; the empty sequence is "A".
String encodeRadix64(const void* bytes, int n);

// Decodes the text form into `buffer`. Returns 0, or -1 when the count
// cannot be read, when the text after it is shorter than four characters
// per started group of three bytes, or when the count exceeds
// `bufferSize`. A count of 0 writes nothing. Characters after the needed
// groups are ignored.
int decodeRadix64(const String& text, void* buffer, int bufferSize);
