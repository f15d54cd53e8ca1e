// See UserDefStrategy.h.
#include "custom/UserDefStrategy.h"

// Answers casts to this class and, through OpenStrategy, its bases.
void* UserDefStrategy::castTo(const std::type_info& type) {
    return RTTI::castThrough<UserDefStrategy, OpenStrategy>(this, type);
}
