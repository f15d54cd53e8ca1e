// See PropDefinition.h.
#include "custom/PropDefinition.h"

void* PropDefinition::castTo(const std::type_info& type) {
    return RTTI::castThrough<PropDefinition, CustDefinition>(this, type);
}

void PropDefinition::removeMember(CustDefinition* member) {
    for (int i = 0; i < memberSet.count(); ++i) {
        if (static_cast<CustDefinition*>(memberSet[i]) == member) {
            memberSet.removeAt(i);
            return;
        }
    }
}
