/*
 * Writes a property as a setProp line on a script variable, and leaves its component's set when
 * destroyed. A property of an item gets two more words, chosen from the component's kind code and
 * the item text.
 */
#include "reveng/REProperty.h"

#include "reveng/REComp.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REScriptText.h"

REProperty::REProperty() = default;

REProperty::~REProperty() {
    if (reComp)
        reComp->removeReProperty(this);
}

const std::type_info& REProperty::typeInfo() const {
    return typeid(REProperty);
}

void* REProperty::castTo(const std::type_info& type) {
    return RTTI::castThrough<REProperty, REObject>(this, type);
}

String REProperty::kindTag() const {
    return "prop";
}

void REProperty::setReComp(REComp* owner) {
    RELink<REComp, REProperty, &REComp::rePropertySet, &REProperty::reComp>::set(this, owner);
}

int REProperty::write(std::ostream& out, const String& var) {
    String labelType;
    String itemType;
    // For "comp" both words stay empty, which also keeps the written test below from stopping a
    // repeat.
    if (item != "comp") {
        // Without a component the kind is 0 and both words become "unknown".
        const int kind = reComp ? reComp->kindCode() : 0;
        const char* other = kind == 3 ? "pe" : "de";
        switch (kind) {
        case 1:
            labelType = "name";
            itemType = "*";
            break;
        case 2:
        case 3:
        case 5:
        case 9:
            labelType = "name_type";
            break;
        case 4:
            // The cast is unchecked, so only a RELabel may answer 4 from kindCode.
            labelType = static_cast<RELabel*>(reComp)->name();
            break;
        default:
            labelType = "unknown";
            itemType = "unknown";
        }
        // Kinds that left the word open take it from the item: kind 5 gives "cl" for "type" and
        // "de" for "name".
        if (itemType.length() == 0)
            itemType = item == "type" ? "cl" : other;
    }
    if (written && labelType.length() > 0)
        return 0;
    markWritten();
    out << "$" << var << " setProp " << scriptWord(name) << " " << tclQuote(value, 1, 1);
    if (labelType.length() > 0)
        out << " " << scriptWord(labelType);
    if (itemType.length() > 0)
        out << " " << itemType;
    out << "\n";
    return 0;
}
