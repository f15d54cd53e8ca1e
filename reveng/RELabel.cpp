/*
 * Holds one named text of a component, measures it and writes it out as a setLabel script line.
 * reComp ties it to its owner: while it is null, requests for labels and for "comp" properties
 * answer null. Changes of name or text are passed to the owner through labelsChanged, since they
 * can alter what it shows. Properties of other items stay on the label itself and are written
 * after its line.
 */
#include "reveng/RELabel.h"

#include "foundation/SubString.h"
#include "graphics/FontSpec.h"
#include "graphics/GrWDevice.h"
#include "reveng/REMeasuring.h"
#include "reveng/REProperty.h"
#include "reveng/REScriptText.h"

RELabel::RELabel(REDiagram* diagram) : REComp(diagram) {}

RELabel::~RELabel() {
    // Without this the owner's list would keep a pointer to a deleted label.
    if (reComp)
        reComp->removeReLabel(this);
}

const std::type_info& RELabel::typeInfo() const {
    return typeid(RELabel);
}

void* RELabel::castTo(const std::type_info& type) {
    return RTTI::castThrough<RELabel, REComp>(this, type);
}

String RELabel::kindTag() const {
    return "labl";
}

int RELabel::kindCode() const {
    return 4;
}

RELabel* RELabel::setLabel(const String& name, const String& value) {
    return reComp ? reComp->setLabel(name, value) : nullptr;
}

RELabel* RELabel::findLabel(const String& name) {
    return reComp ? reComp->findLabel(name) : nullptr;
}

REProperty* RELabel::setProp(const String& name, const String& value, const String& item) {
    if (item == "comp")
        return reComp ? reComp->setProp(name, value, item) : nullptr;
    return REComp::setProp(name, value, item);
}

REProperty* RELabel::findProp(const String& name, const String& item) {
    if (item == "comp")
        return reComp ? reComp->findProp(name, item) : nullptr;
    return REComp::findProp(name, item);
}

void RELabel::setName(const String& name) {
    name_ = name;
    if (reComp)
        reComp->labelsChanged();
}

void RELabel::setValue(const String& value) {
    value_ = value;
    if (reComp)
        reComp->labelsChanged();
}

void RELabel::setReComp(REComp* owner) {
    // A refusal comes before the label leaves its present owner, so a refused change leaves the
    // link as it was.
    if (owner && owner->refusesOwnerOf(this))
        return;
    if (reComp)
        reComp->removeReLabel(this);
    if (owner)
        owner->addReLabel(this);
}

void RELabel::calcSize() {
    if (measured())
        return;
    const FontSpec& font =
        reComp && reComp->kindCode() == 1 && name_ == "name" ? reBoldFont() : reNormalFont();
    GrWDevice& device = reDevice();
    float widest = 0;
    int lines = 0;
    String text = value_;
    const int end = static_cast<int>(text.length());
    int start = 0;
    // The body runs at least once, so an empty text still counts as one line high. "a\nb" gives
    // two lines; "a\n" gives one, since start is then 2, the text's length, and the loop ends.
    do {
        int stop = text.indexOf('\n', static_cast<unsigned>(start));
        if (stop < 0)
            stop = end;
        const float w = device.textWidth(SubString(text, Range(start, stop - start)), font);
        if (w > widest)
            widest = w;
        ++lines;
        start = stop + 1;
    } while (start < end);
    width = widest;
    height = static_cast<float>(lines) * device.fontHeight(font);
}

int RELabel::write(std::ostream& out, const String& var, const String& suffix) {
    String text = value_;
    text += suffix;
    out << "$" << var << " setLabel " << scriptWord(name_) << " " << tclQuote(text, 1, 1) << "\n";
    // The first non-zero answer ends the writing, so later properties are left out.
    for (int i = 0; i < rePropertySet.count(); ++i)
        if (const int answer = rePropertySet[i]->write(out, var))
            return answer;
    return 0;
}
