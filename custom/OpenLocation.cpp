// See OpenLocation.h.
#include "custom/OpenLocation.h"

// Narrows the common match by item type: two non-empty types must be equal, while an empty one on
// either side leaves the decision to CustLocation.
void* OpenLocation::castTo(const std::type_info& type) {
    return RTTI::castThrough<OpenLocation, CustLocation>(this, type);
}

int OpenLocation::matches(const CustLocation* stored) const {
    const auto* open = dynamic_cast<const OpenLocation*>(stored);
    if (open != nullptr && itemType.length() > 0 && open->itemType.length() > 0 &&
        !(itemType == open->itemType))
        return 0;
    return CustLocation::matches(stored);
}
