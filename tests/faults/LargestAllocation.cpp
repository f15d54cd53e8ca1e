// The allocation hooks behind LargestAllocation: installed once, counting
// only while a watch is alive.
#include "tests/faults/LargestAllocation.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZIDIRID_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIDIRID_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef ZIDIRID_ALLOCATION_HOOKS
// The sanitizer runtime's own interface; not every compiler ships its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                                         void (*released)(const volatile void*));
#endif

namespace {

// Shared by the whole process, not held per watch: a second watch would zero the first one's
// maximum, and the end of either stops the counting for both.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

#ifdef ZIDIRID_ALLOCATION_HOOKS
// Runs inside the allocation being reported, so it must not allocate itself, or it would call
// itself again.
void onAllocation(const volatile void*, std::size_t size) {
    if (!watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen. With size 100 against 64, if another thread stores 4096
    // first, seen becomes 4096 and the loop ends, keeping the larger value.
    while (size > seen && !largest.compare_exchange_weak(seen, size))
        ;
}
void onRelease(const volatile void*) {}

const bool installed = __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease) != 0;
#else
const bool installed = false;
#endif

} // namespace

LargestAllocation::LargestAllocation() {
    largest = 0;
    watching = true;
}

LargestAllocation::~LargestAllocation() {
    watching = false;
}

bool LargestAllocation::visible() {
    return installed;
}

// Stays 0 when no hooks are installed, so check visible() before relying on a small result.
std::size_t LargestAllocation::bytes() const {
    return largest.load();
}
