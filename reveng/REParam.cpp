/*
 * Writes a method parameter to the import script and keeps it linked with its method. Label text
 * and measuring are left to REMemberLabel, which gets the name, type and typeKind fields to work
 * on.
 */
#include "reveng/REParam.h"

#include "reveng/REDefaults.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REMemberLabel.h"
#include "reveng/REMethod.h"
#include "reveng/REProperty.h"

REParam::REParam(REDiagram* diagram) : REComp(diagram) {}

REParam::~REParam() {
    // Otherwise the method's parameter set would keep a pointer to a destroyed object.
    if (reMethod)
        reMethod->removeReParam(this);
}

const std::type_info& REParam::typeInfo() const {
    return typeid(REParam);
}

void* REParam::castTo(const std::type_info& type) {
    return RTTI::castThrough<REParam, REComp>(this, type);
}

String REParam::kindTag() const {
    return "parm";
}

int REParam::kindCode() const {
    return 5;
}

void REParam::calcSize() {
    if (!measured())
        REMemberLabel::measure(this);
}

RELabel* REParam::setLabel(const String& label, const String& value) {
    return REMemberLabel::set(this, RENameType::parameter, label, value, name, type, typeKind);
}

int REParam::write(std::ostream& out, const String& separator) {
    // The line below reads the method's script variable, so the script must have set that variable
    // earlier.
    if (written || !reMethod)
        return 0;
    markWritten();
    const String var = uniqueId();
    out << "set " << var << " [ $" << reMethod->uniqueId()
        << (REDefaults::NoCAD ? " addCell parameter ]\n" : " addParam ]\n");
    // Labels and properties refer to var, so they can only follow the line that sets it.
    for (int i = 0; i < reLabelSet.count(); ++i)
        reLabelSet[i]->write(out, var, separator);
    for (int i = 0; i < rePropertySet.count(); ++i)
        rePropertySet[i]->write(out, var);
    return 0;
}

void REParam::setReMethod(REMethod* owner) {
    RELink<REMethod, REParam, &REMethod::reParamSet, &REParam::reMethod>::set(this, owner);
}
