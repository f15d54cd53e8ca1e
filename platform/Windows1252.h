// Windows-1252, the code page of every text the system keeps, and UTF-16,
// which the file formats of the platform it comes from store: shell links
// and enhanced metafiles.
#pragma once

#include <string>

namespace platform {

// Byte by byte. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) keep their own number, as the system maps them.
std::u16string windows1252ToUtf16(const std::string& text);
// The way back; a character the code page does not have becomes '?'.
std::string utf16ToWindows1252(const std::u16string& text);

// In the character encoding of the user's locale (LC_ALL, LC_CTYPE, LANG),
// as other programs take text; a character that encoding lacks is written
// as near as it can be, or as '?'.
std::string windows1252ToLocale(const std::string& text);

} // namespace platform
