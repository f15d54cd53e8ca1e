// See SearchStrategy.h.
#include "custom/SearchStrategy.h"

// Runtime casts start at this class and continue through OpenStrategy.
void* SearchStrategy::castTo(const std::type_info& type) {
    return RTTI::castThrough<SearchStrategy, OpenStrategy>(this, type);
}
