// See CrSysStrategy.h.
#include "custom/CrSysStrategy.h"

// Casts by run-time type, naming this class and its base `CrFileStrategy`.
void* CrSysStrategy::castTo(const std::type_info& type) {
    return RTTI::castThrough<CrSysStrategy, CrFileStrategy>(this, type);
}
