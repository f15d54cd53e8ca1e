// See CustLocation.h.
#include "custom/CustLocation.h"

namespace {

// Compares a query location with a stored one field by field; an empty text or a condition of 0 on
// either side matches anything, and a null stored location matches nothing.
bool agree(const String& a, const String& b) {
    return a.length() == 0 || b.length() == 0 || a == b;
}

bool isClassDiagram(const String& type) {
    return type == "cad" || type == "cdm";
}

} // namespace

CustLocation::~CustLocation() = default;

void* CustLocation::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustLocation, RTTI>(this, type);
}

int CustLocation::matches(const CustLocation* stored) const {
    if (stored == nullptr)
        return 0;
    if (!agree(phaseType, stored->phaseType) || !agree(componentType, stored->componentType) ||
        !agree(labelType, stored->labelType))
        return 0;
    // A query for "cad" finds a location stored for "cdm", and the reverse, though the texts
    // differ.
    if (!agree(diagramType, stored->diagramType) &&
        !(isClassDiagram(diagramType) && isClassDiagram(stored->diagramType)))
        return 0;
    return condition == 0 || stored->condition == 0 || condition == stored->condition ? 1 : 0;
}
