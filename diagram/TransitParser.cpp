/*
 * Reads a transition text from left to right with one token object per part, all moving the same
 * position, then writes the pieces to the part labels of the component the subclass chooses.
 * checkTransition drives this for a whole text and refuses one with an unread rest. Composing goes
 * the other way and simply joins the stored values.
 */
#include "diagram/TransitParser.h"

#include "content/FIComponent.h"
#include "content/FILabel.h"
#include "diagram/LabToken.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"

namespace {

// The order counts twice: apply addresses the parts by index, and composeText joins them in this
// sequence.
const char* const partTypes[4] = {"event", "condition", "action", "send_clause"};

// The last label of each part type, in the order of `partTypes`.
void partLabels(FIComponent* source, FILabel* found[4]) {
    // A type without a label stays null, which setPart and composeText both skip.
    for (int k = 0; k < 4; ++k)
        found[k] = nullptr;
    for (int i = 0; i < source->labels.count(); ++i)
        for (int k = 0; k < 4; ++k)
            if (source->labels[i]->type == partTypes[k])
                found[k] = source->labels[i];
}

// A HiddenLabel is set on every call, with the qualifier if one is given; other labels are set
// only when the text differs from their value.
void setPart(FILabel* label, const String& text, const QualSpec* qualifier) {
    if (!label)
        return;
    if (auto* hidden = dynamic_cast<HiddenLabel*>(label)) {
        if (qualifier)
            hidden->setText(text, *qualifier);
        else
            hidden->setText(text);
    } else if (text != label->value) {
        label->setValue(text);
    }
}

} // namespace

int TransitParser::parse(const String& text, unsigned& position, int build) {
    // Works on a copy, so the caller's position is untouched when nothing is read.
    unsigned w = position;
    EvActToken event(1, multiLine);
    event.parse(text, w);
    CondToken condition(1);
    condition.parse(text, w);
    LabPunctuation slash(1, '/');
    ActionListToken actions(1, multiLine);
    LabPunctuation caret(1, '^');
    SendToken send(1, multiLine);
    // A caret is tried only after a slash has been read; otherwise both parts stay empty.
    if (slash.parse(text, w) == 0) {
        actions.parse(text, w);
        if (caret.parse(text, w) == 0)
            send.parse(text, w);
    }
    if (w == position)
        return -1;
    position = w;
    if (build) {
        // The slash is stored with the actions and the caret with the sends, because composeText
        // adds no separators of its own.
        String action = slash.text(text);
        action += actions.text(text);
        String sends = caret.text(text);
        sends += send.text(text);
        const String eventText = event.text(text);
        apply(component(eventText), eventText, condition.text(text), action, sends);
    }
    return 0;
}

void TransitParser::apply(FIComponent* target, const String& event, const String& condition,
                          const String& action, const String& send) {
    if (!target)
        return;
    FILabel* parts[4];
    partLabels(target, parts);
    // A fresh qualifier for each qualified part.
    const QualSpec q0 = qualifier();
    setPart(parts[0], event, &q0);
    setPart(parts[1], condition, nullptr);
    const QualSpec q2 = qualifier();
    setPart(parts[2], action, &q2);
    const QualSpec q3 = qualifier();
    setPart(parts[3], send, &q3);
}

void TransitParser::composeText(String& output, FIComponent* source) {
    FILabel* parts[4];
    partLabels(source, parts);
    for (FILabel* part : parts)
        if (part)
            output += part->value;
}

int checkTransition(TransitParser& parser, const String& text, int build) {
    unsigned position = 0;
    const int read = parser.parse(text, position, build);
    if (position < text.length()) {
        postMessage(MESSAGE, 251007);
        return -1;
    }
    // With nothing read the position is still 0, so only a text of length 0 gets past the check
    // above; all four parts are then set to empty.
    if (read != 0 && build)
        parser.apply(parser.component(text), text, String(), String(), String());
    return 0;
}
