// The allocators of string storage, and the one stop on exhausted memory.
// Strings never see a null block: when memory is exhausted the program stops
// with a fatal message instead. Every other allocation of the program (the
// standard library's, through operator new) reaches the same stop once
// `installOutOfMemoryStop` has run.
#pragma once

#include <cstddef>

// A block of `size` bytes (malloc semantics); stops through `outOfMemory` when
// none can be had.
void* allocOrFail(std::size_t size);

// `block` (from `allocOrFail`, or null) resized to `size` bytes, contents kept
// up to the smaller size (realloc semantics); stops through `outOfMemory`.
void* reallocOrFail(void* block, std::size_t size);

// A copy of the `length` bytes at `bytes` in a block from `allocOrFail`, or
// null when `length` is 0.
void* copyOrFail(const void* bytes, std::size_t length);

// Posts FATAL 10000 and ERROR 11001 and stops the program at once.
[[noreturn]] void outOfMemory();

// Makes a failed operator new, and a std::bad_alloc that nothing catches,
// stop through `outOfMemory` instead of aborting, and sets aside a little
// memory that the stop gives back first, so that its messages can still be
// printed. Called once, first thing in the program.
void installOutOfMemoryStop();
