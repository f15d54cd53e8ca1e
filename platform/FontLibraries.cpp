// The loading of fontconfig and FreeType and the look-up of the functions the
// font engine and the printer context call.
#define ZIDIRID_FONT_TABLES_ONLY
#include "platform/FontLibraries.h"

#include "platform/SharedLibrary.h"

namespace platform {

namespace {

// Expands inside a fill function and uses its `library`, `filled` and `reason`; the `return false`
// leaves that function. FcFontMatch, for instance, is looked up as "FcFontMatch" and stored in
// filled.FcFontMatch, which needs the header's redirecting macros of the same names switched off.
#define ZIDIRID_FONT_LOOKUP(name)                                                                    \
    filled.name = reinterpret_cast<decltype(filled.name)>(libraryFunction(library, #name, reason)); \
    if (filled.name == nullptr)                                                                      \
        return false;

FontconfigLibrary fontconfig;
// Passed with the table by both loadFontconfig and fontconfigLibrary, so the two share one state.
bool fontconfigLoaded = false;

// False at the first name not found, with the members before it already set: only true means a
// whole table.
bool fillFontconfig(void* library, FontconfigLibrary& filled, std::string& reason) {
    ZIDIRID_FONTCONFIG_FUNCTIONS(ZIDIRID_FONT_LOOKUP)
    return true;
}

FreeTypeLibrary freeType;
bool freeTypeLoaded = false;

bool fillFreeType(void* library, FreeTypeLibrary& filled, std::string& reason) {
    // A name added to the header's list becomes required here too.
    ZIDIRID_FREETYPE_FUNCTIONS(ZIDIRID_FONT_LOOKUP)
    return true;
}

#undef ZIDIRID_FONT_LOOKUP

} // namespace

const FontconfigLibrary* loadFontconfig(std::string& reason) {
    return loadedTable(fontconfig, fontconfigLoaded, "libfontconfig.so.1", reason, fillFontconfig);
}

const FreeTypeLibrary* loadFreeType(std::string& reason) {
    return loadedTable(freeType, freeTypeLoaded, "libfreetype.so.6", reason, fillFreeType);
}

// The header's redirecting macros come through here at every fontconfig call.
const FontconfigLibrary& fontconfigLibrary() {
    return requiredTable(fontconfig, fontconfigLoaded, "libfontconfig.so.1", "fontconfig", fillFontconfig);
}

const FreeTypeLibrary& freeTypeLibrary() {
    return requiredTable(freeType, freeTypeLoaded, "libfreetype.so.6", "FreeType", fillFreeType);
}

} // namespace platform
