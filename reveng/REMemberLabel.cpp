/*
 * Turns a member's "name_type" text into its name, type and type kind, and sizes the member by
 * that label.
 */
#include "reveng/REMemberLabel.h"

#include "reveng/RELabel.h"

RELabel* REMemberLabel::set(REComp* member, RENameType::Member kind, const String& name,
                            const String& value, String& memberName, String& type,
                            String& typeKind) {
    // Both calls name REComp's setLabel explicitly: REMethod's override leads here, so a virtual
    // call would recurse endlessly.
    if (!(name == "name_type"))
        return member->REComp::setLabel(name, value);
    const RENameType parsed(kind, value);
    memberName = parsed.name;
    type = parsed.type;
    typeKind = parsed.typeKind;
    return member->REComp::setLabel(name, parsed.label);
}

void REMemberLabel::measure(REComp* member) {
    if (RELabel* label = member->findLabel("name_type")) {
        label->calcSize();
        member->width = label->width;
        member->height = label->height;
    }
}
