// String storage allocation with the fatal stop on exhausted memory.
#include "foundation/Allocation.h"

#include "foundation/FatalSeam.h"

#include <cstdlib>

void* allocOrFail(std::size_t size) {
    // malloc(0) may answer null; a string block always has its NUL anyway.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        outOfMemory();
    return block;
}

void* reallocOrFail(void* block, std::size_t size) {
    void* grown = std::realloc(block, size ? size : 1);
    if (!grown)
        outOfMemory();
    return grown;
}

void outOfMemory() {
    fatalError(10000);
}
