// `EditorLabel`, the drawable label: a content-model label that is also the
// text object showing its value. Taking the text back into the model turns
// it into item references as the label's fact says.
#pragma once

#include "content/FILabel.h"
#include "graphics/GrText.h"

class CompCollection;
class EditorComponent;
class LabelFact;

class EditorLabel : public FILabel, public GrText {
public:
    // A new label of the fact's type on the component.
    EditorLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                FontColor* font, FontColor* focusFont);
    // A loaded label takes the fact of its component's type, a segment's
    // label that of its connector.
    EditorLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                FontColor* font, FontColor* focusFont);
    // A line that shows this text lets go of it first.
    ~EditorLabel() override;

    // The new component places its labels.
    void setComponent(FIComponent* newComponent) override;
    // The displayed text into the model value and its item references.
    virtual void commitText();
    virtual void refreshText();

    EditorComponent* component();
    void setLabelFact(LabelFact* newFact) { labelFact = newFact; }
    // Without a fact a label is centred both ways and names no item.
    int labelHAlign() const;
    int labelVAlign() const;
    int itemMode() const;

    // Not owned; null when the component's type has no fact for the label.
    LabelFact* labelFact = nullptr;

private:
    void applyFact();
    // Item references of a comma-separated list of names.
    void referListedNames(const String& itemType, int scope);
};
