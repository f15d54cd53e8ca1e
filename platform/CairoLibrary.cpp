// The loading of cairo and the look-up of the functions the printer context
// calls.
#define ZIDIRID_CAIRO_TABLE_ONLY
#include "platform/CairoLibrary.h"

#include "platform/SharedLibrary.h"

namespace platform {

namespace {

CairoLibrary load() {
    void* library = requiredLibrary("libcairo.so.2", "cairo");
    CairoLibrary table;
#define ZIDIRID_CAIRO_LOOKUP(name)                                                                 \
    table.name = reinterpret_cast<decltype(table.name)>(requiredFunction(library, #name, "cairo"));
    ZIDIRID_CAIRO_FUNCTIONS(ZIDIRID_CAIRO_LOOKUP)
#undef ZIDIRID_CAIRO_LOOKUP
    return table;
}

} // namespace

const CairoLibrary& cairoLibrary() {
    static const CairoLibrary table = load();
    return table;
}

} // namespace platform
