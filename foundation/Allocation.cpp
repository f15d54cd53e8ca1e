// String storage allocation with the fatal stop on exhausted memory.
#include "foundation/Allocation.h"

#include "foundation/FatalSeam.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <malloc.h>
#include <new>

namespace {

// Enough for the stop's messages: their texts, the message file's buffer and
// the console's.
constexpr std::size_t reserveSize = 256 * 1024;
void* reserve = nullptr;

std::terminate_handler previousTerminate = nullptr;

void onFailedNew() {
    outOfMemory();
}

void onTerminate() {
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (...) {
        }
    }
    if (previousTerminate != nullptr)
        previousTerminate();
    std::abort();
}

} // namespace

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

#if defined(__SANITIZE_ADDRESS__)
#define ZIDIRID_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIDIRID_SANITIZED 1
#endif
#endif

#ifndef ZIDIRID_SANITIZED
namespace {

// Class k holds blocks of at least 16k - 8 usable bytes, by the allocator's
// own word when they were given back, and at most keptBytes of them. Taking a
// kept block costs a fraction of the allocator's round. Sanitized builds give
// every block back, so that a use after free is caught.
struct KeptBlock {
    KeptBlock* next;
};
constexpr std::size_t blockClasses = 33;
constexpr std::size_t keptBytes = 16 * 1024;
struct KeptBlocks {
    KeptBlock* first[blockClasses];
    std::size_t bytes[blockClasses];
};
thread_local KeptBlocks kept;

} // namespace
#endif

void* takeBlock(std::size_t size) {
#ifndef ZIDIRID_SANITIZED
    const std::size_t k = (size + 23) / 16;
    if (k < blockClasses) {
        if (KeptBlock* block = kept.first[k]) {
            kept.first[k] = block->next;
            kept.bytes[k] -= 16 * k;
            return block;
        }
    }
#endif
    return allocOrFail(size);
}

void keepBlock(void* block) {
    if (block == nullptr)
        return;
#ifndef ZIDIRID_SANITIZED
    const std::size_t k = (malloc_usable_size(block) + 8) / 16;
    if (k < blockClasses && kept.bytes[k] < keptBytes) {
        auto* keptBlock = static_cast<KeptBlock*>(block);
        keptBlock->next = kept.first[k];
        kept.first[k] = keptBlock;
        kept.bytes[k] += 16 * k;
        return;
    }
#endif
    std::free(block);
}

void freeKeptBlocks() {
#ifndef ZIDIRID_SANITIZED
    for (std::size_t k = 0; k < blockClasses; ++k) {
        while (KeptBlock* block = kept.first[k]) {
            kept.first[k] = block->next;
            std::free(block);
        }
        kept.bytes[k] = 0;
    }
#endif
}

void* copyOrFail(const void* bytes, std::size_t length) {
    if (length == 0)
        return nullptr;
    void* copy = allocOrFail(length);
    std::memcpy(copy, bytes, length);
    return copy;
}

void outOfMemory() {
    std::free(reserve);
    reserve = nullptr;
    // Should the stop's own messages find no memory either, the fatal seam
    // falls back on its one-line report.
    fatalError(10000);
}

void installOutOfMemoryStop() {
    if (reserve == nullptr)
        reserve = std::malloc(reserveSize);
    std::set_new_handler(onFailedNew);
    std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        previousTerminate = previous;
}
