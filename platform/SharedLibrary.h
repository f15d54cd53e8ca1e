// Libraries the program needs only for some of its work (cairo, the font
// libraries, the debugger), opened at their first use instead of at every
// start, where their loading and relocation would cost each script.
//
// A library can fail to load long after the start (no descriptor or no
// address space left): `openLibrary` answers why, so that only the work
// that needed it fails, and a later use tries again.
#pragma once

#include <string>

namespace platform {

// The library of that file name, opened and kept for the process; null, with
// the system's reason in `reason`, when it cannot be loaded.
void* openLibrary(const char* fileName, std::string& reason);
// The function of that name in the library; null, with `reason` naming it,
// when the library lacks it.
void* libraryFunction(void* library, const char* name, std::string& reason);

// As `openLibrary`, for a library without which nothing can go on: a missing
// one stops the program with "cannot load <what>: <reason>" on the error
// stream, as a missing library would have stopped it at its start.
void* requiredLibrary(const char* fileName, const char* what);
// The function of that name in the library, stopping the same way when the
// library lacks it.
void* requiredFunction(void* library, const char* name, const char* what);

// The stop of `requiredLibrary`.
[[noreturn]] void stopWithoutLibrary(const char* what, const std::string& reason);

// A table of a library's functions, loaded on its first successful use.
// `fill` looks each function up with `libraryFunction`; until a load
// succeeds every use tries again.
template <class Table, class Fill>
const Table* loadedTable(Table& table, bool& loaded, const char* fileName, std::string& reason, Fill fill) {
    if (!loaded) {
        void* library = openLibrary(fileName, reason);
        if (library == nullptr || !fill(library, table, reason))
            return nullptr;
        loaded = true;
    }
    return &table;
}

// The table as `loadedTable` loads it, for a caller that has loaded it
// before: one that cannot be loaded stops the program (`stopWithoutLibrary`).
template <class Table, class Fill>
const Table& requiredTable(Table& table, bool& loaded, const char* fileName, const char* what, Fill fill) {
    if (!loaded) {
        std::string reason;
        if (loadedTable(table, loaded, fileName, reason, fill) == nullptr)
            stopWithoutLibrary(what, reason);
    }
    return table;
}

} // namespace platform
