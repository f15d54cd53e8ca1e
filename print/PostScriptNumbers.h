// The numbers of the PostScript output as printf's "%.1f" writes them in
// the C locale, without its cost: a print writes some ten of them for
// every component.
#pragma once

#include <string>

// Appends v rounded to one decimal: the exact binary value, halves to
// even, a minus sign on every negative value and on -0 ("-0.0").
void appendOneDecimal(std::string& out, double v);
