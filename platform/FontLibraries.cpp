// The loading of fontconfig and FreeType and the look-up of the functions the
// font engine and the printer context call.
#define ZIDIRID_FONT_TABLES_ONLY
#include "platform/FontLibraries.h"

#include "platform/SharedLibrary.h"

namespace platform {

#define ZIDIRID_FONT_LOOKUP(name)                                                                  \
    table.name = reinterpret_cast<decltype(table.name)>(requiredFunction(library, #name, what));

const FontconfigLibrary& fontconfigLibrary() {
    static const FontconfigLibrary table = [] {
        const char* what = "fontconfig";
        void* library = requiredLibrary("libfontconfig.so.1", what);
        FontconfigLibrary table;
        ZIDIRID_FONTCONFIG_FUNCTIONS(ZIDIRID_FONT_LOOKUP)
        return table;
    }();
    return table;
}

const FreeTypeLibrary& freeTypeLibrary() {
    static const FreeTypeLibrary table = [] {
        const char* what = "FreeType";
        void* library = requiredLibrary("libfreetype.so.6", what);
        FreeTypeLibrary table;
        ZIDIRID_FREETYPE_FUNCTIONS(ZIDIRID_FONT_LOOKUP)
        return table;
    }();
    return table;
}

#undef ZIDIRID_FONT_LOOKUP

} // namespace platform
