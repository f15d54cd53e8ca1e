/*
 * Reads an activity line into the first label of a component and composes that label's text for
 * display. Both directions step through the text with Lab tokens and ask diagramLook() which mark
 * is shown. The stored text has ':' in every look, so parse and composeText must keep converting
 * in opposite directions.
 */
#include "diagram/ActivityParser.h"

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FILabel.h"
#include "diagram/DiagramLook.h"
#include "diagram/LabToken.h"

int ActivityParser::parse(const String& text, unsigned& position, int build) {
    // The caller's position moves only on success.
    unsigned w = position;
    LabIdent keyword(1);
    if (keyword.parse(text, w) != 0 || !(keyword.compactText(text) == "do"))
        return -1;
    const char separator = diagramLook() == "UML" ? '/' : ':';
    LabPunctuation mark(1, separator);
    // A text that ends after "do" is accepted; mark is then never parsed, hence the test of
    // mark.start below.
    if (w < text.length() && mark.parse(text, w) != 0)
        return -1;
    LabIdent name(1);
    const int named = name.parse(text, w);
    if (build) {
        const String activity = name.compactText(text);
        FIComponent* target = activityComponent(activity);
        FILabel* line = target && !target->labels.isEmpty() ? target->labels[0] : nullptr;
        if (line) {
            // Works only because deleting a reference also takes it out of itemRefs.
            while (!line->itemRefs.isEmpty())
                delete line->itemRefs[line->itemRefs.count() - 1];
            String stored = text;
            if (mark.start >= 0) {
                const int at = stored.indexOf(separator, static_cast<unsigned>(mark.start));
                if (at >= 0)
                    stored[static_cast<unsigned>(at)] = ':';
            }
            line->setValue(String(stored.chars() + position, static_cast<int>(w - position)));
            // Offsets count from the label's start: a name at 8 in a line from 4 is stored at 4.
            if (named == 0)
                activityQualifier().newItemRef(line, "pe", name.start - static_cast<int>(position), name.length);
        }
    }
    position = w;
    return 0;
}

void ActivityParser::composeText(String& output, FIComponent* source) {
    if (source->labels.isEmpty())
        return;
    // A copy, so the stored ':' survives.
    String shown = source->labels[0]->value;
    if (diagramLook() == "UML") {
        unsigned position = 0;
        LabIdent keyword(1);
        LabPunctuation colon(1, ':');
        if (keyword.parse(shown, position) == 0 && colon.parse(shown, position) == 0) {
            const int at = shown.indexOf(':', static_cast<unsigned>(colon.start));
            if (at >= 0)
                shown[static_cast<unsigned>(at)] = '/';
        }
    }
    output += shown;
}
