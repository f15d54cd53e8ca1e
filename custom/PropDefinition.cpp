// See PropDefinition.h.
#include "custom/PropDefinition.h"

void* PropDefinition::castTo(const std::type_info& type) {
    return RTTI::castThrough<PropDefinition, CustDefinition>(this, type);
}

void PropDefinition::removeMember(CustDefinition* member) {
    // The newest occurrence: a layer's members were appended after what the
    // layers below it hold, and unloading it must leave their order.
    for (int i = memberSet.count() - 1; i >= 0; --i) {
        if (static_cast<CustDefinition*>(memberSet[i]) == member) {
            memberSet.removeAt(i);
            return;
        }
    }
}
