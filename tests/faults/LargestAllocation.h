// The largest block the process asked for while a watch is alive, seen
// through the address sanitizer's allocation hooks: a decoder that trusts a
// length from the wire shows up as one huge block even when the bytes behind
// it never come. Without the sanitizer nothing can be seen.
#pragma once

#include <cstddef>

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    // Whether this build can see allocations at all.
    static bool visible();
    std::size_t bytes() const;
};
