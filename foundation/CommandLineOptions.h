// Configuration settings given on the command line, taken out of the word
// list before anything else reads it. Before the first "--":
//   -K5_name=value   sets the variable to value,
//   +K5_name         sets it to 1,
//   -K5_name         sets it to 0,
// all with access kind PW in the process configuration, so that no file or
// environment variable replaces them (and they reach the user part, the
// process environment and a later save). "--" and every word after it are
// kept untouched; prefixes are case-sensitive.
#pragma once

// Applies and removes the options among words 1 .. *count - 1 (word 0, the
// program, is kept); the kept words move down in order and *count becomes
// their number. Returns 0.
int applyConfigurationOptions(int* count, char** words);
