// fontconfig and FreeType, loaded when the font engine first resolves a face:
// linked into the program, they and the libraries they bring (expat, libpng,
// brotli) would be loaded and relocated at every start, though a script that
// measures or prints no text never calls them. The font engine and the
// printer context include this in place of the libraries' headers (after
// cairo's, which include them too); each function they call then goes
// through its library's table, which the first use fills.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

#define ZIDIRID_FONTCONFIG_FUNCTIONS(X) \
    X(FcConfigBuildFonts) \
    X(FcConfigCreate) \
    X(FcConfigDestroy) \
    X(FcConfigGetCacheDirs) \
    X(FcConfigGetFilename) \
    X(FcConfigParseAndLoad) \
    X(FcConfigSubstitute) \
    X(FcDefaultSubstitute) \
    X(FcFontMatch) \
    X(FcInitLoadConfigAndFonts) \
    X(FcPatternAddBool) \
    X(FcPatternAddInteger) \
    X(FcPatternAddString) \
    X(FcPatternCreate) \
    X(FcPatternDestroy) \
    X(FcPatternGetInteger) \
    X(FcPatternGetString) \
    X(FcStrFree) \
    X(FcStrListDone) \
    X(FcStrListNext) \
    X(FcWeightFromOpenType)

#define ZIDIRID_FREETYPE_FUNCTIONS(X) \
    X(FT_Done_Face) \
    X(FT_Get_Advance) \
    X(FT_Get_Char_Index) \
    X(FT_Get_Sfnt_Table) \
    X(FT_Init_FreeType) \
    X(FT_Load_Glyph) \
    X(FT_New_Face) \
    X(FT_Outline_Decompose) \
    X(FT_Outline_Get_CBox) \
    X(FT_Select_Charmap)

namespace platform {

#define ZIDIRID_FONT_MEMBER(name) decltype(&::name) name = nullptr;
struct FontconfigLibrary {
    ZIDIRID_FONTCONFIG_FUNCTIONS(ZIDIRID_FONT_MEMBER)
};
struct FreeTypeLibrary {
    ZIDIRID_FREETYPE_FUNCTIONS(ZIDIRID_FONT_MEMBER)
};
#undef ZIDIRID_FONT_MEMBER

// The tables, loaded on the first call that succeeds; null, with the
// system's reason, while the library cannot be loaded.
const FontconfigLibrary* loadFontconfig(std::string& reason);
const FreeTypeLibrary* loadFreeType(std::string& reason);
// The tables of libraries already loaded; a caller that did not load them
// first stops the program with a message.
const FontconfigLibrary& fontconfigLibrary();
const FreeTypeLibrary& freeTypeLibrary();

// The user's font configuration and its fonts, as fontconfig's own start
// makes them (null where it makes none), read once the library is loaded.
FcConfig* readFontConfiguration();
// What the font engine asks the configuration to match for a face: the one
// family, the weight and slant, scalable, with the configuration's and the
// default substitutions made; null when it cannot be made.
FcPattern* facePattern(FcConfig* config, const char* family, int weight, bool italic);

} // namespace platform

// The loader itself names the libraries' functions.
#ifndef ZIDIRID_FONT_TABLES_ONLY
#define FcConfigBuildFonts (::platform::fontconfigLibrary().FcConfigBuildFonts)
#define FcConfigCreate (::platform::fontconfigLibrary().FcConfigCreate)
#define FcConfigDestroy (::platform::fontconfigLibrary().FcConfigDestroy)
#define FcConfigGetCacheDirs (::platform::fontconfigLibrary().FcConfigGetCacheDirs)
#define FcConfigGetFilename (::platform::fontconfigLibrary().FcConfigGetFilename)
#define FcConfigParseAndLoad (::platform::fontconfigLibrary().FcConfigParseAndLoad)
#define FcConfigSubstitute (::platform::fontconfigLibrary().FcConfigSubstitute)
#define FcDefaultSubstitute (::platform::fontconfigLibrary().FcDefaultSubstitute)
#define FcFontMatch (::platform::fontconfigLibrary().FcFontMatch)
#define FcInitLoadConfigAndFonts (::platform::fontconfigLibrary().FcInitLoadConfigAndFonts)
#define FcPatternAddBool (::platform::fontconfigLibrary().FcPatternAddBool)
#define FcPatternAddInteger (::platform::fontconfigLibrary().FcPatternAddInteger)
#define FcPatternAddString (::platform::fontconfigLibrary().FcPatternAddString)
#define FcPatternCreate (::platform::fontconfigLibrary().FcPatternCreate)
#define FcPatternDestroy (::platform::fontconfigLibrary().FcPatternDestroy)
#define FcPatternGetInteger (::platform::fontconfigLibrary().FcPatternGetInteger)
#define FcPatternGetString (::platform::fontconfigLibrary().FcPatternGetString)
#define FcStrFree (::platform::fontconfigLibrary().FcStrFree)
#define FcStrListDone (::platform::fontconfigLibrary().FcStrListDone)
#define FcStrListNext (::platform::fontconfigLibrary().FcStrListNext)
#define FcWeightFromOpenType (::platform::fontconfigLibrary().FcWeightFromOpenType)
#define FT_Done_Face (::platform::freeTypeLibrary().FT_Done_Face)
#define FT_Get_Advance (::platform::freeTypeLibrary().FT_Get_Advance)
#define FT_Get_Char_Index (::platform::freeTypeLibrary().FT_Get_Char_Index)
#define FT_Get_Sfnt_Table (::platform::freeTypeLibrary().FT_Get_Sfnt_Table)
#define FT_Init_FreeType (::platform::freeTypeLibrary().FT_Init_FreeType)
#define FT_Load_Glyph (::platform::freeTypeLibrary().FT_Load_Glyph)
#define FT_New_Face (::platform::freeTypeLibrary().FT_New_Face)
#define FT_Outline_Decompose (::platform::freeTypeLibrary().FT_Outline_Decompose)
#define FT_Outline_Get_CBox (::platform::freeTypeLibrary().FT_Outline_Get_CBox)
#define FT_Select_Charmap (::platform::freeTypeLibrary().FT_Select_Charmap)
#endif
