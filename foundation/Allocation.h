// The allocators of string storage. Strings never see a null block: when
// memory is exhausted the program stops with a fatal message instead.
#pragma once

#include <cstddef>

// A block of `size` bytes (malloc semantics); stops through `outOfMemory` when
// none can be had.
void* allocOrFail(std::size_t size);

// `block` (from `allocOrFail`, or null) resized to `size` bytes, contents kept
// up to the smaller size (realloc semantics); stops through `outOfMemory`.
void* reallocOrFail(void* block, std::size_t size);

// Posts FATAL 10000 and ERROR 11001 and stops the program at once.
[[noreturn]] void outOfMemory();
