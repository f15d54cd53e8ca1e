// String storage allocation with the fatal stop on exhausted memory.
#include "foundation/Allocation.h"

#include "foundation/FatalSeam.h"

#include <cstdlib>
#include <cstring>
#include <exception>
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
