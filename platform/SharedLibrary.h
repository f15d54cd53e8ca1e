// Libraries the program needs only for some of its work (cairo, the font
// libraries, the debugger), opened at their first use instead of at every
// start, where their loading and relocation would cost each script.
#pragma once

namespace platform {

// The library of that file name, opened and kept for the process; a missing
// one stops the program with "cannot load <what>: <reason>" on the error
// stream, as a missing library would have stopped it at its start.
void* requiredLibrary(const char* fileName, const char* what);
// The function of that name in the library, stopping the same way when the
// library lacks it.
void* requiredFunction(void* library, const char* name, const char* what);

} // namespace platform
