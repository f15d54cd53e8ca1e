// See PropLocation.h.
#include "custom/PropLocation.h"

#include <cstdio>

namespace {
// An empty string stands for "any", so a difference needs two non-empty, unequal strings: "a"
// against "b" differs, "a" against "" does not.
bool differ(const String& a, const String& b) {
    return a.length() > 0 && b.length() > 0 && !(a == b);
}
} // namespace

void* PropLocation::castTo(const std::type_info& type) {
    return RTTI::castThrough<PropLocation, CustLocation>(this, type);
}

// Both container fields can only rule a place out; the result for the rest comes from the common
// fields. A stored place of another class skips the container tests.
int PropLocation::matches(const CustLocation* stored) const {
    if (const auto* prop = dynamic_cast<const PropLocation*>(stored))
        if (differ(containerKind, prop->containerKind) ||
            differ(containerType, prop->containerType))
            return 0;
    return CustLocation::matches(stored);
}

String PropLocation::asString() const {
    char code[16];
    // A 32-bit condition needs at most eight hexadecimal digits and the terminator, which fits: 26
    // gives "1a".
    std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(condition));
    return containerKind + "_" + containerType + "_" + phaseType + "_" + diagramType + "_" +
           componentType + "_" + labelType + "_" + code;
}
