// The transition grammar: a transition shows as one text,
// 'event [condition] / actions ^ sends', but is stored as four labels of its
// component ("event", "condition", "action", "send_clause"). The mix-in
// splits a typed text into the four and joins them back for display; each
// part keeps its own blanks and separators, so the four put together give
// back the typed text.
#pragma once

#include "diagram/QualSpec.h"
#include "foundation/String.h"

class FIComponent;

class TransitParser {
public:
    explicit TransitParser(int multiLine) : multiLine(multiLine) {}
    virtual ~TransitParser() = default;

    // The component whose labels take the parts of a transition on the
    // event.
    virtual FIComponent* component(const String& eventText) = 0;
    virtual QualSpec qualifier() = 0;

    // 0 with the position past what was read (and, with build, the parts
    // applied), -1 when nothing was read.
    int parse(const String& text, unsigned& position, int build);
    // Each text to the last label of its type; a part label the component
    // lacks is skipped.
    void apply(FIComponent* target, const String& event, const String& condition, const String& action,
               const String& send);
    // The displayed transition text of the component's stored parts.
    static void composeText(String& output, FIComponent* source);

    // Non-zero: a line feed does not end a name.
    int multiLine;
};

// A whole transition text through the parser: 0, or -1 with 251007 posted
// when a rest stays unread (the parts read before it are applied already
// with build). An empty text with build empties the four labels.
int checkTransition(TransitParser& parser, const String& text, int build);
