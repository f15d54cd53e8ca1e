// The loading of cairo and the look-up of the functions the printer context
// calls.
#define ZIDIRID_CAIRO_TABLE_ONLY
#include "platform/CairoLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

[[noreturn]] void cairoMissing(const char* what) {
    std::fprintf(stderr, "cannot load cairo: %s\n", what ? what : "unknown error");
    std::abort();
}

CairoLibrary load() {
    void* library = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        cairoMissing(dlerror());
    CairoLibrary table;
#define ZIDIRID_CAIRO_LOOKUP(name)                                                                 \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, #name));                    \
    if (table.name == nullptr)                                                                     \
        cairoMissing(#name);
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
