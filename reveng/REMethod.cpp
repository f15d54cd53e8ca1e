/*
 * Keeps a method's name, type and parameters, and measures and writes its row in the class box.
 * The texts arrive through setLabel, which parses a "name_type" label into the fields. Parameters
 * are linked from both sides by ParamLink, so adding one here takes it from its former method. The
 * row can be written only while the method belongs to a class, whose id it carries.
 */
#include "reveng/REMethod.h"

#include "foundation/SubString.h"
#include "graphics/GrWDevice.h"
#include "reveng/REClass.h"
#include "reveng/REComponentWriting.h"
#include "reveng/RECreation.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REMeasuring.h"
#include "reveng/REMemberLabel.h"
#include "reveng/REParam.h"
#include "reveng/REProperty.h"

namespace {
using ParamLink = RELink<REMethod, REParam, &REMethod::reParamSet, &REParam::reMethod>;
} // namespace

REMethod::REMethod(REDiagram* diagram) : REComp(diagram) {}

REMethod::~REMethod() {
    if (reClass)
        reClass->removeReMethod(this);
    ParamLink::clear(this);
}

const std::type_info& REMethod::typeInfo() const {
    return typeid(REMethod);
}

void* REMethod::castTo(const std::type_info& type) {
    return RTTI::castThrough<REMethod, REComp>(this, type);
}

String REMethod::kindTag() const {
    return "mthd";
}

int REMethod::kindCode() const {
    return 3;
}

void REMethod::calcSize() {
    if (measured())
        return;
    REMemberLabel::measure(this);
    String separator = ", ";
    const float separatorWidth =
        reDevice().textWidth(SubString(separator, Range(0, 2)), reNormalFont());
    // Starts from the label's width. With a label of 40, a separator of 6 and parameters of 20 and
    // 30, the width becomes 40 + 36 + 26 = 102.
    float w = static_cast<float>(width);
    for (int i = reParamSet.count() - 1; i >= 0; --i) {
        REParam* param = reParamSet[i];
        param->calcSize();
        w += static_cast<float>(param->width) + separatorWidth;
    }
    width = w;
}

RELabel* REMethod::setLabel(const String& label, const String& value) {
    return REMemberLabel::set(this, RENameType::method, label, value, name, type, typeKind);
}

int REMethod::writeRow(std::ostream& out, const String& suffix) {
    // A method already written, or one without a class, writes nothing and still answers 0.
    if (written || !reClass)
        return 0;
    markWritten();
    REComponentWriting::row(this, out, reClass->uniqueId(), "method", suffix);
    // The last parameter gets an empty suffix, so no comma trails.
    for (int i = 0; i < reParamSet.count(); ++i)
        reParamSet[i]->write(out, i + 1 < reParamSet.count() ? ", " : "");
    return 0;
}

int REMethod::isAccessor() {
    return 0;
}

REParam* REMethod::addParam(const String& text) {
    // Creation goes through RECreation, so a registered slot can supply a script wrapper.
    REParam* param = RECreation<REParam, REDiagram*>::create(reDiagram);
    if (text.length() > 0)
        param->setLabel("name_type", text);
    addReParam(param);
    return param;
}

void REMethod::setReClass(REClass* owner) {
    RELink<REClass, REMethod, &REClass::reMethodSet, &REMethod::reClass>::set(this, owner);
}

void REMethod::addReParam(REParam* param) {
    ParamLink::add(this, param);
}

void REMethod::removeReParam(REParam* param) {
    ParamLink::remove(this, param);
}
