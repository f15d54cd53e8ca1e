// See CrFileStrategy.h.
#include "custom/CrFileStrategy.h"

// Casts by run-time type, naming this class and its base `OpenStrategy`.
void* CrFileStrategy::castTo(const std::type_info& type) {
    return RTTI::castThrough<CrFileStrategy, OpenStrategy>(this, type);
}
