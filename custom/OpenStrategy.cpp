// See OpenStrategy.h.
#include "custom/OpenStrategy.h"

// Supplies the default expansion used by lookups: a strategy adds one entry, itself.
OpenStrategy::~OpenStrategy() = default;

void* OpenStrategy::castTo(const std::type_info& type) {
    return RTTI::castThrough<OpenStrategy, CustDefinition>(this, type);
}

void OpenStrategy::collectInto(CVList<OpenStrategy>& answer) {
    answer.append(this);
}
