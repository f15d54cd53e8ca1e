// The label classes the collections make instead of plain labels: labels
// whose typed text must fit a syntax, the constraint label with its own
// syntax and brackets, the label its component judges, and the label that is
// stored but never drawn. Only typed text is checked: loaded texts and texts
// the program sets are taken as they are.
#pragma once

#include "content/FILabel.h"
#include "diagram/EditorLabel.h"

class FIFileInfo;
class Item;
class LabelVerifier;
class QualSpec;

// Words of the label fact's syntax variable, one name or a list by the
// fact's name mode.
class SyntaxLabel : public EditorLabel {
public:
    using EditorLabel::EditorLabel;

    int acceptText(const String& newText) override { return checkSyntax(newText); }
    // 1 when the text fits; 0 with message 251007 posted.
    virtual int checkSyntax(const String& newText);
};

// Never laid out narrower than "nn".
class SxMinWLabel : public SyntaxLabel {
public:
    SxMinWLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                FontColor* font, FontColor* focusFont);
    SxMinWLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                FontColor* font, FontColor* focusFont);

    float minTextWidth() const override { return minimumWidth(); }
    virtual float minimumWidth() const;
};

// A second text (a stereotype) that ends where the first line's characters
// begin, whatever the alignment.
class StSxMWLabel : public SxMinWLabel {
public:
    StSxMWLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                FontColor* font, FontColor* focusFont);
    StSxMWLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                FontColor* font, FontColor* focusFont);
    ~StSxMWLabel() override;

    void setPrefix(const String& prefixText);
    void moveTo(const FPoint& point) override;
    void relayout() override;
    void draw() override;
    void show() override;
    void hide() override;
    void layout() override;
    float firstLineIndent() const override { return prefixWidth(); }
    float prefixWidth() const;

    // Owned.
    GrText* prefix = nullptr;

private:
    void makePrefix(const FPoint& point, FontColor* font, FontColor* focusFont);
};

// A committed text on a label without a reference gets one, qualified by
// the qualifier of the item of the diagram's file.
class DiagQualLabel : public SyntaxLabel {
public:
    using SyntaxLabel::SyntaxLabel;

    void commitText() override;
};

// A name whose leading "/" marks its owner as derived.
class DerivedLabel : public SyntaxLabel {
public:
    using SyntaxLabel::SyntaxLabel;

    int checkSyntax(const String& newText) override;
    void commitText() override;
    void refreshText() override;

private:
    // The component, or its connector when the label sits on a segment.
    FIComponent* owner();
};

// Constraints and multiplicities, checked by one process-wide checker that
// the latest construction set up for the current look; shown in square
// brackets while edited.
class ConstrLabel : public EditorLabel {
public:
    ConstrLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                FontColor* font, FontColor* focusFont);
    ConstrLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                FontColor* font, FontColor* focusFont);

    int acceptText(const String& newText) override { return checkSyntax(newText); }
    float minTextWidth() const override { return minimumWidth(); }
    void drawCaret(const Color& color) override;
    void drawIfIntersects(const FRectangle& area) override;
    void invalidate() override;
    void eraseLine(int) override { erase(); }
    void redrawLine(int) override { invalidate(); }

    virtual int checkSyntax(const String& newText);
    virtual float minimumWidth() const;

private:
    static void setUpChecker();
    float bracketWidth() const;
    FRectangle bracketBox() const;
};

// Judged by its component's verifier, which also moves its text to and from
// the model: without one every text and every edit is accepted.
class ExtVerifiedLabel : public EditorLabel {
public:
    using EditorLabel::EditorLabel;

    void commitText() override {}
    void refreshText() override {}
    int acceptText(const String& newText) override { return verify(newText); }
    int isReadOnly() const override { return prepareEdit(); }

    void setVerifier(LabelVerifier* newVerifier) { verifier = newVerifier; }
    int verify(const String& newText) const;
    int prepareEdit() const;

    // The owner's; not owned.
    LabelVerifier* verifier = nullptr;
};

// Stored with its component but never drawn: its text is set by the
// component's grammar.
class HiddenLabel : public FILabel {
public:
    HiddenLabel(FIComponent* component, LabelFact* fact);
    // The fact of the record's component type for the label's type; none
    // when either is missing.
    HiddenLabel(FIFileInfo* fileInfo, const CompLabel& record, int copy);

    virtual void setText(const String& newText);
    virtual void setText(const String& newText, const QualSpec& qualifier);

    // Not owned; none when not found.
    LabelFact* labelFact = nullptr;
};

// The item of the diagram's file, the diagram, its file and the item loaded
// in this order; nil when one of them is missing.
Item diagramFileItem(FIFileInfo* fileInfo);
// The qualifier of that item.
Item diagramFileQualifier(FIFileInfo* fileInfo);
