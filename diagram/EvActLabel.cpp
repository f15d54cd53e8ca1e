/*
 * Reads a label's text from left to right and records the names in it as item references, each
 * with its start and length. One position is passed by reference through the parsing steps, so
 * each step begins where the last one stopped. `setText` chooses the grammar by the label's type,
 * and `parseEvent` reads a name with its arguments. The virtual `addEventRef` decides how an event
 * name is referred to, which is where the subclasses differ. Drawn labels supply a qualifier when
 * their text is committed.
 */
#include "diagram/EvActLabel.h"

#include "content/FICompItemRef.h"
#include "content/FIConnector.h"
#include "content/FISegment.h"
#include "context/ItemFact.h"
#include "context/LabelFact.h"
#include "diagram/EditorComponent.h"
#include "diagram/EditorConnector.h"
#include "diagram/LabToken.h"

namespace {

// The name terminators of the grammar; a line feed ends a name only on
// single-line labels.
String terminators(const char* characters, int multiLine) {
    String set(characters);
    if (!multiLine)
        set += '\n';
    return set;
}

} // namespace

// A missing label fact is treated like a missing item fact.
int EvActLabel::scopeOf(const char* itemType) {
    const LabelFact* fact = labelFact_();
    const ItemFact* item = fact ? fact->itemFacts.find(itemType) : nullptr;
    return item ? item->scope : 3;
}

// The reference is not kept here: it is reached again through the label's `itemRefs`, from which
// `setText` deletes it. The end is turned into a length, so 5 to 9 is stored as 5 with length 4.
void EvActLabel::refer(const char* itemType, unsigned begin, unsigned end) {
    new FICompItemRef(label(), itemType, scopeOf(itemType), static_cast<int>(begin), static_cast<int>(end - begin));
}

void EvActLabel::setText(const String& text, const QualSpec& qualifier) {
    FILabel* l = label();
    if (text == l->value)
        return;
    l->setValue(text);
    // The loop relies on a deleted reference leaving the label's list. Old references must go
    // first, as their positions belong to the previous text.
    while (!l->itemRefs.isEmpty())
        delete l->itemRefs[l->itemRefs.count() - 1];
    unsigned position = 0;
    // For "^door.open(x)" the target "door" gives a "de" reference at 1 with length 4, "open" a
    // "pe" at 6 with length 4, and "x" a "de" at 11. Without a dot the name is taken as the
    // target, and no event reference arises from it.
    if (l->type == "send_clause") {
        LabPunctuation caret(1, '^');
        caret.parse(text, position);
        const unsigned d = position;
        LabIdent target(1, terminators(":()[],/.", multiLine));
        target.parse(text, position);
        if (target.compactText(text).length() > 0)
            refer("de", d, position);
        LabPunctuation dot(1, '.');
        dot.parse(text, position);
    }
    // Types other than "action" hold a single event; what follows it stays unread.
    if (l->type != "action") {
        parseEvent(qualifier, text, position);
        return;
    }
    LabPunctuation slash(1, '/');
    slash.parse(text, position);
    LabPunctuation comma(1, ',');
    // Each round reads one action with an optional assignment. In "/x=f(a),g" the first gives "de"
    // for "x" at 1, "pe" for "f" at 3 and "de" for "a" at 5; the second gives "pe" for "g" at 8.
    do {
        const unsigned s = position;
        LabIdent assigned(1, terminators("=:()[],/.", multiLine));
        assigned.parse(text, position);
        const unsigned n = position;
        LabPunctuation colon(1, ':');
        // The colon's result is ignored, so both "x=f" and "x:=f" are assignments.
        colon.parse(text, position);
        LabPunctuation equals(1, '=');
        // Whether a name is assigned to shows only at the equals sign. Without one the position
        // goes back, and the same characters are read again as an event name.
        if (equals.parse(text, position) != 0)
            position = s;
        else if (assigned.compactText(text).length() > 0)
            refer("de", s, n);
        parseEvent(qualifier, text, position);
    } while (comma.parse(text, position) == 0);
}

// The dot is not a terminator here, so "a.b" is one event name. An empty name adds no reference,
// yet an argument list after it is still read. A missing closing parenthesis is accepted.
void EvActLabel::parseEvent(const QualSpec& qualifier, const String& text, unsigned& position) {
    const unsigned b = position;
    LabIdent name(1, terminators(":()[],/", multiLine));
    name.parse(text, position);
    addEventRef(name.compactText(text), qualifier, static_cast<int>(b), static_cast<int>(position - b));
    LabPunctuation open(1, '(');
    if (open.parse(text, position) != 0)
        return;
    LabPunctuation comma(1, ',');
    do {
        const unsigned c = position;
        LabIdent argument(1, terminators(":()[],/", multiLine));
        if (argument.parse(text, position) != 0)
            break;
        if (argument.compactText(text).length() > 0)
            refer("de", c, position);
    } while (comma.parse(text, position) == 0);
    LabPunctuation close(1, ')');
    close.parse(text, position);
}

// The event of a send clause gets an unqualified reference, since the given qualifier does not
// describe the target it is sent to; other label types use the qualifier.
void EvActLabel::addEventRef(const String& name, const QualSpec& qualifier, int begin, int length) {
    if (name.length() == 0)
        return;
    if (label()->type != "send_clause")
        qualifier.newItemRef(label(), "pe", begin, length);
    else
        refer("pe", static_cast<unsigned>(begin), static_cast<unsigned>(begin + length));
}

SxEvActLabel::SxEvActLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                           FontColor* font, FontColor* focusFont, int multiLine)
    : EvActLabel(multiLine), SyntaxLabel(component, fact, picture, point, font, focusFont) {}

SxEvActLabel::SxEvActLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                           FontColor* font, FontColor* focusFont, int multiLine)
    : EvActLabel(multiLine), SyntaxLabel(collection, record, copy, point, font, focusFont) {}

// Takes the drawn text into the stored value; `refresh` goes the other way. The class is named
// because the drawn base has a `setText` of its own, which changes just the display.
void SxEvActLabel::commit() {
    EvActLabel::setText(text, qualifier());
}

void SxEvActLabel::refresh() {
    GrText::setText(value);
}

QualSpec SxEvActLabel::qualifier() {
    return QualSpec(diagramFileQualifier(fileInfo));
}

// Follows label, segment and connector to the component at the message's end. A missing link,
// label or reference gives an empty qualifier. The call also has an effect: the target is stored
// into the model before its labels are read.
QualSpec SxEvMsgLabel::qualifier() {
    auto* segment = rttiCast<FISegment>(FILabel::component);
    auto* connector = segment ? rttiCast<EditorConnector>(segment->connector) : nullptr;
    EditorComponent* target = connector ? connector->toComponent() : nullptr;
    if (!target)
        return QualSpec();
    target->storeIntoModel();
    FIComponent* owner = target->labelOwner();
    if (!owner || owner->labels.isEmpty() || owner->labels[0]->itemRefs.isEmpty())
        return QualSpec();
    return QualSpec(owner->labels[0]->itemRefs[0]);
}

void SxEvTrcLabel::addEventRef(const String& name, const QualSpec&, int begin, int length) {
    if (name.length() > 0)
        refer("pe", static_cast<unsigned>(begin), static_cast<unsigned>(begin + length));
}

HdEvActLabel::HdEvActLabel(FIComponent* component, LabelFact* fact, int multiLine)
    : HiddenLabel(component, fact), EvActLabel(multiLine) {}

HdEvActLabel::HdEvActLabel(FIFileInfo* fileInfo, const CompLabel& record, int copy, int multiLine)
    : HiddenLabel(fileInfo, record, copy), EvActLabel(multiLine) {}

// The comparison is exact, so "Entry" is handled as an ordinary event name.
void HdIntEvLabel::addEventRef(const String& name, const QualSpec& qualifier, int begin, int length) {
    if (name == "entry" || name == "exit")
        refer("rs", static_cast<unsigned>(begin), static_cast<unsigned>(begin + length));
    else
        HdEvActLabel::addEventRef(name, qualifier, begin, length);
}
