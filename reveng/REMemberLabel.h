// The "name_type" label of a member: its text parsed, the member's name,
// type and type kind set from it, the label given the rewritten text.
#pragma once

#include "reveng/RENameType.h"

class REComp;
class RELabel;

class REMemberLabel {
public:
    // The label of `name` on `member`; a "name_type" one is parsed first.
    static RELabel* set(REComp* member, RENameType::Member kind, const String& name,
                        const String& value, String& memberName, String& type, String& typeKind);
    // The member's "name_type" label measured, its size taken; none keeps
    // 0 by 0.
    static void measure(REComp* member);
};
