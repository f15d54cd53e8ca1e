// Character classification of the system's 8-bit text. Text is Windows-1252
// everywhere (peers, stored data, files), so the classes come from one fixed
// Windows-1252 table and never from the process locale. Each test takes a
// value from -1 (end of file, no class) to 255 and answers the masked class
// bits: non-zero means yes. A plain `char` may be passed as well: values below
// -1 are read as the unsigned byte they stand for.
#pragma once

// The class bits of the table.
enum CharacterClassBits : unsigned short {
    classUpper = 0x1,
    classLower = 0x2,
    classDigit = 0x4,
    classSpace = 0x8,
    classPunct = 0x10,
    classControl = 0x20,
    classBlank = 0x40,
    classHexDigit = 0x80,
    classAlpha = 0x100,
};

// The class word of `c` (0 for end of file).
unsigned short localeCharacterClass(int c);

inline int isLocaleAlnum(int c) {
    return localeCharacterClass(c) & 0x104;
}
inline int isLocaleAlpha(int c) {
    return localeCharacterClass(c) & 0x100;
}
inline int isLocaleCntrl(int c) {
    return localeCharacterClass(c) & 0x20;
}
inline int isLocaleDigit(int c) {
    return localeCharacterClass(c) & 0x4;
}
inline int isLocaleGraph(int c) {
    return localeCharacterClass(c) & 0x17;
}
inline int isLocaleLower(int c) {
    return localeCharacterClass(c) & 0x2;
}
inline int isLocalePrint(int c) {
    return localeCharacterClass(c) & 0x57;
}
inline int isLocalePunct(int c) {
    return localeCharacterClass(c) & 0x10;
}
inline int isLocaleSpace(int c) {
    return localeCharacterClass(c) & 0x8;
}
inline int isLocaleUpper(int c) {
    return localeCharacterClass(c) & 0x1;
}
inline int isLocaleXdigit(int c) {
    return localeCharacterClass(c) & 0x80;
}
inline bool isLocaleAscii(int c) {
    return c < 128;
}

// The lower- or upper-case form of a Windows-1252 character, or the character
// itself when it has none in the code page (the result is the unsigned byte;
// end of file stays -1).
int toLocaleLower(int c);
int toLocaleUpper(int c);
