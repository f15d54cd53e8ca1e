// Splitting a command text into an argument vector, for starting programs
// from their parsed words (never through a shell). Quotes group words; in
// `parseArgsText` a backslash escapes the next character, in `parseArgs`
// backslashes are ordinary characters, as in the paths of command texts.
#pragma once

class String;

// The most arguments one split yields; the vector needs one slot more for the
// null after the last.
constexpr int maxParsedArgs = 1000;
// The longest argument; a longer word goes on as the next argument.
constexpr int maxParsedArgLength = 4096;

// Splits `command`, keeping backslashes. Stores a heap copy of each argument
// in `argv` (room for maxParsedArgs + 1 entries), null after the last, and
// returns the number of arguments. The copies are the caller's: free them
// with `freeParsedArgs`.
int parseArgs(const String& command, char** argv);

// The same for `text` in which a backslash takes the next character
// literally.
int parseArgsText(const char* text, char** argv);

// Frees the copies a split stored in `argv` (up to the null) and nulls them.
void freeParsedArgs(char** argv);
