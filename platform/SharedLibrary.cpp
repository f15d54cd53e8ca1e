// Opening the libraries loaded at their first use.
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

[[noreturn]] void libraryMissing(const char* what, const char* reason) {
    std::fprintf(stderr, "cannot load %s: %s\n", what, reason ? reason : "unknown error");
    std::abort();
}

} // namespace

void* requiredLibrary(const char* fileName, const char* what) {
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        libraryMissing(what, dlerror());
    return library;
}

void* requiredFunction(void* library, const char* name, const char* what) {
    void* function = dlsym(library, name);
    if (function == nullptr)
        libraryMissing(what, name);
    return function;
}

} // namespace platform
