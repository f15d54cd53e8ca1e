/*
 * Trims glibc's malloc heap on request.
 */
#include "platform/FreeMemory.h"

#include <malloc.h>

namespace platform {

// A pad of 0 asks for no extra slack atop the heap.
void returnFreeMemory() {
    ::malloc_trim(0);
}

} // namespace platform
