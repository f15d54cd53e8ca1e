// See CustObjectType.h.
#include "custom/CustObjectType.h"

// Supplies the constructor, destructor and run-time cast of a holder whose values start from
// member initializers.
CustObjectSpec::CustObjectSpec(const String&) {}

CustObjectSpec::~CustObjectSpec() = default;

void* CustObjectSpec::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustObjectSpec, ObjectHolder>(this, type);
}
