// Labels whose text names events, actions and send clauses: the parts of a
// transition, the internal events of states, event messages and the events
// of sequence diagrams. The mix-in reads the text into item references:
// event and operation names refer to "pe" items, arguments, assigned names
// and send targets to "de" items, the internal events "entry" and "exit" to
// "rs" items. The grammar never fails: what it cannot read stays in the
// value and simply names nothing.
#pragma once

#include "diagram/QualSpec.h"
#include "diagram/SyntaxLabels.h"

class LabelFact;

class EvActLabel {
public:
    explicit EvActLabel(int multiLine) : multiLine(multiLine) {}
    virtual ~EvActLabel() = default;

    // The value and every reference anew; nothing when the text is the
    // stored one, whatever the qualifier says now.
    virtual void setText(const String& text, const QualSpec& qualifier);
    // The reference of an event or operation name over (begin, length).
    virtual void addEventRef(const String& name, const QualSpec& qualifier, int begin, int length);
    virtual FILabel* label() = 0;
    virtual LabelFact* labelFact_() = 0;

    // One event, a name with an optional argument list, from the position.
    void parseEvent(const QualSpec& qualifier, const String& text, unsigned& position);
    // The scope the label fact gives references of the item type; 3 without
    // one.
    int scopeOf(const char* itemType);
    // Unqualified, over the characters a name token consumed.
    void refer(const char* itemType, unsigned begin, unsigned end);

    // Non-zero: a line feed does not end a name.
    int multiLine;
};

// Drawn and syntax-checked; a committed text is read with the qualifier of
// the item of the diagram's file.
class SxEvActLabel : public EvActLabel, public SyntaxLabel {
public:
    SxEvActLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                 FontColor* font, FontColor* focusFont, int multiLine);
    SxEvActLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                 FontColor* font, FontColor* focusFont, int multiLine);

    FILabel* label() override { return this; }
    LabelFact* labelFact_() override { return SyntaxLabel::labelFact; }
    void commitText() override { commit(); }
    void refreshText() override { refresh(); }

    virtual void commit();
    virtual void refresh();
    virtual QualSpec qualifier();
};

// On a segment of an event message: qualified by the first reference of
// the name of the component the message goes to.
class SxEvMsgLabel : public SxEvActLabel {
public:
    using SxEvActLabel::SxEvActLabel;

    QualSpec qualifier() override;
};

// Sequence events: every event name an unqualified "pe" reference.
class SxEvTrcLabel : public SxEvActLabel {
public:
    using SxEvActLabel::SxEvActLabel;

    void addEventRef(const String& name, const QualSpec& qualifier, int begin, int length) override;
    QualSpec qualifier() override { return QualSpec(); }
};

// Stored, never drawn; its text comes from the component's grammar.
class HdEvActLabel : public HiddenLabel, public EvActLabel {
public:
    HdEvActLabel(FIComponent* component, LabelFact* fact, int multiLine);
    HdEvActLabel(FIFileInfo* fileInfo, const CompLabel& record, int copy, int multiLine);

    void setText(const String& newText, const QualSpec& qualifier) override {
        EvActLabel::setText(newText, qualifier);
    }
    void setText(const String& newText) override { EvActLabel::setText(newText, QualSpec()); }
    FILabel* label() override { return this; }
    LabelFact* labelFact_() override { return HiddenLabel::labelFact; }
};

// Internal events of a state: "entry" and "exit" name their "rs" items.
class HdIntEvLabel : public HdEvActLabel {
public:
    using HdEvActLabel::HdEvActLabel;

    void addEventRef(const String& name, const QualSpec& qualifier, int begin, int length) override;
};
