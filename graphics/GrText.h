// `GrText`, a text of one or more lines ("\n" between them) in one font and
// two colours, sized to its characters through the device's metrics. When
// its size changes, the point its alignments name stays where it is. It is
// also a small editor: a caret, a selected range drawn in swapped colours,
// insertion, deletion and caret movement. Without a picture, a device or a
// font colour it measures as 0 x 0 at its anchor and draws nothing.
#pragma once

#include "foundation/String.h"
#include "graphics/GrPositional.h"

class Color;
class FontColor;
class FontSpec;
class SubString;

class GrText : public GrPositional {
public:
    // Centred on `position` until the alignments change; laid out at once.
    GrText(GrPicture* picture, const FPoint& position, FontColor* fontColor, FontColor* focusFontColor);
    // Clears the picture's designation of this text.
    ~GrText() override;

    void draw() override;
    void drawIfIntersects(const FRectangle& rectangle) override;
    void erase() override;
    void relayout() override { layout(); }
    // The body of the text (its characters mostly follow it).
    void fetchParts() const override {
        __builtin_prefetch(text.buffer());
        __builtin_prefetch(reinterpret_cast<const char*>(text.buffer()) + 64);
    }
    int minHitHeight() const override { return 0; }
    virtual float minTextWidth() const { return 0; }
    virtual void setText(const String& newText);
    // Asked with the text an edit would produce.
    virtual int acceptText(const String&) { return 1; }
    virtual int isReadOnly() const { return 0; }
    // Drawn in the background colour, the caret is erased.
    virtual void drawCaret(const Color& color);
    virtual void eraseLine(int position);
    virtual void redrawLine(int position);
    // Sizes the rectangle to the text; neither erases nor invalidates.
    virtual void layout();
    virtual float firstLineIndent() const { return 0; }

    // Nothing is redrawn.
    void setFontColor(FontColor* look) { fontColor = look; }
    void setFocusFontColor(FontColor* look) { focusFontColor = look; }
    // Callers lay out or move the text afterwards.
    void setAlignment(int horizontal, int vertical);
    // The alignments' anchor lands on `point`.
    void moveAlignedTo(const FPoint& point);
    void countLines();
    float measureWidth() const;
    float lineStartX(const SubString& line, bool first) const;
    float firstBaseline() const;
    // The first baseline of a text of these font metrics.
    float baselineBelowTop(float ascent, float ascentNoLeading) const;
    // On the baseline.
    FPoint caretPoint(int position) const;
    // 0 when the device measures no line height.
    int positionAt(const FPoint& point) const;
    void setCaret(int position);
    void setFocused(int flag);
    void setSelectionAnchor(int position);
    void extendSelection(int position);
    void clearSelection();
    SubString selectedSubString() const;

    // 0 done or nothing to do, -1 refused.
    int insertChar(char c);
    int insertText(const String& inserted);
    int deleteForward();
    int deleteBackward();
    int deleteSelection();

    // Flags: 1 extends the selection, 2 moves by word, by paragraph or to
    // the ends of the text.
    void caretLeft(int flags);
    void caretRight(int flags);
    // A line up or down stays where it is while the device measures no
    // line height.
    void caretUp(int flags);
    void caretDown(int flags);
    void caretHome(int flags);
    void caretEnd(int flags);

    String text;
    int lineCount = 1;
    int caret = 0;
    int focused = 0;
    int selectionAnchor = 0;
    // Equal to the anchor when nothing is selected.
    int selectionEnd = 0;
    // Borrowed; swapped when the focus changes.
    FontColor* fontColor = nullptr;
    FontColor* focusFontColor = nullptr;

protected:
    // Positions s to e of the text at baseline b (the first line's when
    // `first`); the selected part last.
    void drawTextLine(int s, int e, float b, bool first);

private:
    bool canMeasure() const;
    const FontSpec& font() const;
    // The device's line height; 0 when it measures none (no device, or a
    // height that is not a positive number).
    float lineHeight() const;
    // Leading above the first line.
    float leading() const;
    SubString part(int from, int to) const;
    int lineStart(int position) const;
    int lineEnd(int position) const;
    int selectionLow() const;
    int selectionHigh() const;
    // The band of the line holding `position`, as wide as the text.
    FRectangle lineBand(int position) const;
    void damage(const FRectangle& area);
    void moveCaret(int target, int flags);
    // An edit of one character; a line break adds `lineChange` lines.
    int storeCharacterEdit(const String& newText, bool lineBreak, int lineChange, int caretAfter);
    String replaced(int from, int to, const String& by) const;
};
