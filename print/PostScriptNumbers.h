// The numbers of the PostScript output as printf's "%.1f" writes them in
// the C locale, without its cost: a print writes some ten of them for
// every component.
#pragma once

#include <cstddef>
#include <string>

// The most bytes writeOneDecimal writes: the largest double has 309 digits.
constexpr std::size_t oneDecimalMost = 320;

// Writes v rounded to one decimal at `out`, which has room for
// oneDecimalMost bytes, and returns the end: the exact binary value, halves
// to even, a minus sign on every negative value and on -0 ("-0.0").
char* writeOneDecimal(char* out, double v);

// Appends v as writeOneDecimal writes it.
void appendOneDecimal(std::string& out, double v);
