// The saturating decimal reader of configured texts.
#include "graphics/DecimalNumber.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

int readSaturatedInt(const char* text, const char** end) {
    char* after = nullptr;
    // strtol saturates at the long range itself.
    const long value = std::strtol(text, &after, 10);
    if (end)
        *end = after;
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}
