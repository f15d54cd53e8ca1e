// The loading of cairo and the look-up of the functions the printer context
// calls.
#define ZIDIRID_CAIRO_TABLE_ONLY
#include "platform/CairoLibrary.h"

#include "platform/SharedLibrary.h"

namespace platform {

namespace {

// Keeps one process-wide table of cairo entry points with its loaded flag. Both accessors pass the
// pair and fill to shared helpers, one reporting failure through reason, the other returning a
// reference.
CairoLibrary table;
bool loaded = false;

bool fill(void* library, CairoLibrary& filled, std::string& reason) {
#define ZIDIRID_CAIRO_LOOKUP(name)                                                                 \
    filled.name = reinterpret_cast<decltype(filled.name)>(libraryFunction(library, #name, reason)); \
    if (filled.name == nullptr)                                                                    \
        return false;
    // Each name is both the symbol looked up and the member assigned. The first missing one ends
    // fill, leaving earlier members set.
    ZIDIRID_CAIRO_FUNCTIONS(ZIDIRID_CAIRO_LOOKUP)
#undef ZIDIRID_CAIRO_LOOKUP
    return true;
}

} // namespace

const CairoLibrary* loadCairo(std::string& reason) {
    return loadedTable(table, loaded, "libcairo.so.2", reason, fill);
}

const CairoLibrary& cairoLibrary() {
    return requiredTable(table, loaded, "libcairo.so.2", "cairo", fill);
}

} // namespace platform
