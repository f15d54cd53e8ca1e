// See CustDefinition.h.
#include "custom/CustDefinition.h"

// Supplies the base's defaults; `removeMember` does nothing, so definitions that hold members must
// override it.
CustDefinition::~CustDefinition() = default;

void* CustDefinition::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustDefinition, RTTI>(this, type);
}

void CustDefinition::removeMember(CustDefinition*) {}
