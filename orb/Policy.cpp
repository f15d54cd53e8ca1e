// Policy names and the wire form of a policy.
#include "orb/Policy.h"

#include "foundation/String.h"
#include "orb/ORB_streamOperators.h"

namespace {
// A name's index is its Policy value, so the order must follow the enum: "external" stands at 3,
// as externalPolicy does.
const char* const policyNames[] = {"shared", "unshared", "permethod", "external", "broker"};
constexpr int policyCount = sizeof policyNames / sizeof policyNames[0];
} // namespace

int policyName(int value, String& text) {
    if (value < 0 || value >= policyCount) {
        text = "<bad policy>";
        return -1;
    }
    text = policyNames[value];
    return 0;
}

int policyFromName(const String& text, int& value) {
    for (int i = 0; i < policyCount; ++i) {
        if (text == policyNames[i]) {
            value = i;
            return 0;
        }
    }
    value = -1;
    return -1;
}

ORB_ostream& operator<<(ORB_ostream& s, Policy policy) {
    return s << static_cast<int>(policy);
}

ORB_istream& operator>>(ORB_istream& s, Policy& policy) {
    int read = 0;
    s >> read;
    // The number is stored without a range check: a 7 from the wire becomes the policy, and
    // policyName answers "<bad policy>" for it.
    if (!s.failed())
        policy = static_cast<Policy>(read);
    return s;
}
