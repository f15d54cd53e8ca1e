// `CharSet`, a set of byte values 0 to 255: the characters that end a token
// or that a scanner looks for. It is a 256-bit `BitSet`; `CharSet(text)`
// holds every character of the text (read as an unsigned byte), membership
// is `test` with the byte value, and copies are independent.
#pragma once

#include "foundation/BitSet.h"

using CharSet = BitSet;
