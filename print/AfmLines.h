// The numbers and names of an AFM file's lines, read as the C library's
// formatted input reads them ("%ld", "%511s", white space), without its
// cost: a font's file has some 850 glyph lines and is read at every start.
#pragma once

#include <cstddef>
#include <string>

namespace afmLines {

// The line of `text` at `at`, as reading lines into a buffer of 512 bytes
// parts them: up to its newline and with it, at most 511 bytes, a long line
// in pieces. Into `line` with a NUL; `at` goes past it. False at the end.
bool nextLine(const std::string& text, std::size_t& at, char (&line)[512]);

// What "%ld" converts at `text`: white space, a sign and digits; `text`
// goes past them. A number beyond a long gives the long nearest it. False,
// `text` as it was, when no digit follows.
bool readLong(const char*& text, long& value);

// "C %d ; WX %ld ; N %511s" of a glyph line: true when all three convert;
// the name goes into `name` (512 bytes) with its NUL.
bool readGlyph(const char* line, long& width, char* name);

// "; B %ld %ld %ld %ld" at `text`, which begins with "; B ": true when all
// four convert.
bool readBox(const char* text, long box[4]);

} // namespace afmLines
