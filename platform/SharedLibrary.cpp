// Opening the libraries loaded at their first use.
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

// Wraps dlopen and dlsym so that a failure comes back as null with a reason in words. The required
// forms pass that reason on to this function, which prints it and aborts, so they return only
// pointers that are not null.
void stopWithoutLibrary(const char* what, const std::string& reason) {
    std::fprintf(stderr, "cannot load %s: %s\n", what, reason.c_str());
    std::abort();
}

void* openLibrary(const char* fileName, std::string& reason) {
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails with a
    // reason instead of at a later call.
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Reading dlerror also clears it, so it is called once and kept.
        const char* error = dlerror();
        reason = error != nullptr ? error : std::string(fileName) + ": unknown error";
    }
    return library;
}

void* libraryFunction(void* library, const char* name, std::string& reason) {
    void* function = dlsym(library, name);
    if (function == nullptr)
        reason = std::string("no function ") + name;
    return function;
}

void* requiredLibrary(const char* fileName, const char* what) {
    std::string reason;
    void* library = openLibrary(fileName, reason);
    if (library == nullptr)
        stopWithoutLibrary(what, reason);
    return library;
}

void* requiredFunction(void* library, const char* name, const char* what) {
    std::string reason;
    void* function = libraryFunction(library, name, reason);
    if (function == nullptr)
        stopWithoutLibrary(what, reason);
    return function;
}

} // namespace platform
