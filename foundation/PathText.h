// Text-level helpers of path handling: the separator rule, the network-path
// split, and the directory and last-component parts of a path text.
//
// Paths use "/" as separator. A "\" in a path text is read as "/" wherever
// the text comes from (scripts, configuration, data written on Windows
// clients), so every helper here accepts both and answers with "/". A text
// that begins with two separators is a network path "//host/share/rest".
#pragma once

#include "foundation/String.h"

#include <cstddef>
#include <type_traits>

// The one separator of path texts.
inline constexpr char pathSeparator = '/';

// True for "/" and for "\", which is read as "/".
inline bool isPathSeparator(char c) {
    return c == '/' || c == '\\';
}

// `text` with every "\" turned into "/"; null gives the empty text. Shares
// the buffer of `text` when there is nothing to turn.
String normalizePathText(const char* text);
String normalizePathText(const String& text);

// Appends `part` to `path` with one separator between them: a separator is
// put before `part` unless one of the two already has it there, and it is
// never doubled (a doubled separator at the front of a path would make it a
// network path, as "/" joined with "/x" would).
void appendPathPart(String& path, const char* part);

// Splits a network path. When `path` begins with two separators, `host` is
// the text from position 2 to the next separator, `share` the text after it
// up to the following separator (or the end), and `rest` everything from
// that separator on (empty when there is none); the result is 1. A network
// path without a separator after the host gives 1 and sets nothing. Any
// other text gives 0 and sets nothing.
int splitUNC(const String& path, String& host, String& share, String& rest);

// Positions of the first and the last separator of `path`, or -1.
int firstSeparator(const String& path);
int lastSeparator(const String& path);

// The directory part of `path`: the text before its last separator; "/"
// when that separator is the first character; "." when there is none. Of a
// network path only the part after the share is examined and the result
// keeps the "//host/share" prefix (which alone stands for "/" and ".").
String directoryOf(const String& path);

// The last component of `path`: the text after its last separator; "/"
// when that separator is the first character; the whole path when there is
// none. Of a network path only the part after the share is examined
// ("//host/share/file" gives "file", "//host/share" itself).
String lastComponent(const String& path);

// The texts joined in order with `appendPathPart`. Parts are texts or
// Strings; a null part ends the list, so the traditional form with a
// trailing null reads the same. Example: joinPathText(home, "etc", name).
String joinPathTextList(const char* const* parts, std::size_t count);

inline const char* pathPartText(const char* text) {
    return text;
}
inline const char* pathPartText(const String& text) {
    return text.chars();
}
inline const char* pathPartText(std::nullptr_t) {
    return nullptr;
}

template <typename... Parts> String joinPathText(const Parts&... parts) {
    const char* texts[] = {pathPartText(parts)...};
    return joinPathTextList(texts, sizeof...(Parts));
}
