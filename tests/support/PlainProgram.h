// The program built without the sanitizers, for the tests that run it where
// a sanitized one cannot run: under address-space limits (the address
// sanitizer's shadow memory needs terabytes of address space), short of
// descriptors (its checks open pipes of their own), without /proc (it reads
// its options and the process's threads there), or to say what a process
// keeps resident (its allocator keeps what is freed).
#pragma once

#include <cstdlib>

namespace unsanitized {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

// A sanitized test build runs the program that ZIDIRID_UNSANITIZED_PROGRAM
// names instead: empty when it is the test build's, null when there is none.
inline const char* program() {
    if (!sanitized)
        return "";
    const char* other = std::getenv("ZIDIRID_UNSANITIZED_PROGRAM");
    return other != nullptr && *other != '\0' ? other : nullptr;
}

} // namespace unsanitized
