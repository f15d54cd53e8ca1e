/*
 * Keeps one attribute of a class as a component of the run, leaving its measuring, its label and
 * its matrix row to helpers. Its destructor takes it out of its class's list.
 */
#include "reveng/REAttrib.h"

#include "reveng/REClass.h"
#include "reveng/REComponentWriting.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REMemberLabel.h"
#include "reveng/REProperty.h"

REAttrib::REAttrib(REDiagram* diagram) : REComp(diagram) {}

REAttrib::~REAttrib() {
    if (reClass)
        reClass->removeReAttrib(this);
}

const std::type_info& REAttrib::typeInfo() const {
    return typeid(REAttrib);
}

void* REAttrib::castTo(const std::type_info& type) {
    return RTTI::castThrough<REAttrib, REComp>(this, type);
}

String REAttrib::kindTag() const {
    return "attr";
}

int REAttrib::kindCode() const {
    return 2;
}

void REAttrib::calcSize() {
    if (!measured())
        REMemberLabel::measure(this);
}

RELabel* REAttrib::setLabel(const String& label, const String& value) {
    return REMemberLabel::set(this, RENameType::attribute, label, value, name, type, typeKind);
}

int REAttrib::writeRow(std::ostream& out, const String& suffix) {
    // An attribute without a class has no matrix to add a row to and stays unmarked; otherwise the
    // mark is set before writing, so a second call writes nothing.
    if (written || !reClass)
        return 0;
    markWritten();
    REComponentWriting::row(this, out, reClass->uniqueId(), "attribute", suffix);
    return 0;
}

// Zero keeps the attribute visible: REClass hides it on a non-zero answer.
int REAttrib::isAssocAttr() {
    return 0;
}

void REAttrib::setReClass(REClass* owner) {
    RELink<REClass, REAttrib, &REClass::reAttribSet, &REAttrib::reClass>::set(this, owner);
}
