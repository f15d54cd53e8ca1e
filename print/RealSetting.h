// The real numbers the print reads from the configuration (the zoom its
// fonts are measured at, the scale, the paper size), each checked where it
// enters: a value a float cannot hold as a finite number would make every
// size in every output "nan", "inf" or zero.
#pragma once

// The value of the variable `name` read as a number, or `absent` when it is
// not set. A value that is not finite as a float ("nan", "inf", "1e308")
// gives the variable's built-in default instead (`absent` for a variable
// that has none, as though it were not set), after WARNING 260017 (the
// variable, its value, the number used) posted once per variable and value.
double realSetting(const char* name, double absent);
