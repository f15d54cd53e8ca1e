/*
 * Lays out, draws and edits a string of lines through the device's metrics. Positions are
 * character indices from 0 to the length, and the selection is the range between anchor and end,
 * in either order. An insertion or deletion builds the new string, asks acceptText, erases under
 * the old layout, stores the text, and then lays out and repaints; erasing later would use the
 * wrong rectangle. Caret movement computes a target and hands it to moveCaret, which settles the
 * selection before the caret. Drawing, caret placement and hit testing share lineStartX, so they
 * agree on where a line begins.
 */
#include "graphics/GrText.h"

#include "foundation/CharacterClass.h"
#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/GrDevice.h"
#include "graphics/GrPicture.h"
#include "graphics/Pen.h"

#include <algorithm>
#include <cmath>

GrText::GrText(GrPicture* picture, const FPoint& position, FontColor* fontColor, FontColor* focusFontColor)
    : GrPositional(picture, position, 0, 0), fontColor(fontColor), focusFontColor(focusFontColor) {
    // During construction this runs GrText's own layout and minTextWidth, so a derived class that
    // overrides them has to lay out again itself.
    layout();
}

GrText::~GrText() {
    // The picture keeps a pointer to the selected text, which would dangle after this.
    if (picture && picture->selectedText == this)
        picture->clearSelectedText();
}

bool GrText::canMeasure() const {
    // Guards font(), which dereferences the font colour, and the uses of device(); private helpers
    // such as leading and lineBand rely on their callers having asked.
    return fontColor && device();
}

const FontSpec& GrText::font() const {
    return fontColor->font;
}

float GrText::lineHeight() const {
    const float h = canMeasure() ? device()->fontHeight(font()) : 0;
    // Callers divide by this or step by it, so a negative, infinite or NaN height becomes 0, the
    // one value they test for.
    return h > 0 && std::isfinite(h) ? h : 0;
}

float GrText::leading() const {
    return std::max(0.0f, device()->fontAscent(font()) - device()->fontAscentNoLeading(font()));
}

SubString GrText::part(int from, int to) const {
    // Takes a half-open range, `to` excluded, while Range wants a start and a length.
    return text(Range(from, to - from));
}

int GrText::lineStart(int position) const {
    // The search starts before `position`, so a break at the position itself still belongs to the
    // line it ends: in "ab\ncd", 2 gives 0 and 3 gives 3. Position 0 is handled apart because 0 -
    // 1 would wrap as unsigned.
    return position > 0 ? text.lastIndexOf('\n', static_cast<unsigned>(position - 1)) + 1 : 0;
}

int GrText::lineEnd(int position) const {
    const int end = text.indexOf('\n', static_cast<unsigned>(position));
    return end < 0 ? static_cast<int>(text.length()) : end;
}

int GrText::selectionLow() const {
    return std::min(selectionAnchor, selectionEnd);
}

int GrText::selectionHigh() const {
    return std::max(selectionAnchor, selectionEnd);
}

void GrText::damage(const FRectangle& area) {
    if (picture)
        picture->addDamage(area);
}

void GrText::draw() {
    drawIfIntersects(rectangle);
}

void GrText::drawIfIntersects(const FRectangle& r) {
    if (!visible || !r.intersects(rectangle) || !canMeasure())
        return;
    const GrDevice::FontMetrics metrics = device()->fontMetrics(font());
    const float ascent = metrics.ascent;
    const float maxDescent = metrics.maxDescent;
    const float lineHeight = metrics.height;
    const int length = static_cast<int>(text.length());
    const float first = baselineBelowTop(ascent, metrics.ascentNoLeading);
    float b = first;
    // With s allowed to equal the length, an empty text and the empty line after a final break are
    // visited too; s = e + 1 then ends the loop.
    for (int s = 0; s <= length;) {
        const int e = lineEnd(s);
        const float top = b - ascent;
        const float bottom = b + maxDescent;
        // The line is drawn when its top lies within r or r's top lies within the line; a skipped
        // line still advances the baseline.
        const bool meets = (top >= r.y() && top <= r.y() + r.height) || (r.y() >= top && r.y() <= bottom);
        const bool last = e == length;
        if (meets && !(last && s == e))
            drawTextLine(s, e, b, std::fabs(b - first) < 0.0001f);
        b += lineHeight;
        s = e + 1;
    }
    // Drawn after the lines, so that their background does not cover the caret.
    if (focused)
        drawCaret(fontColor->foreground);
}

void GrText::drawTextLine(int s, int e, float b, bool first) {
    GrDevice* d = device();
    const FontSpec& f = font();
    const Color& fg = fontColor->foreground;
    const Color& bg = fontColor->background;
    const SubString line = part(s, e);
    float x = lineStartX(line, first);
    const int lo = selectionLow();
    const int hi = selectionHigh();
    // No selection, or one that ends before this line or starts after it.
    if (lo == hi || hi <= s || e <= lo) {
        d->drawString(FPoint(x, b), line, f, fg, bg);
        return;
    }
    int start = s;
    if (s < lo) {
        const int before = std::min(lo, e);
        const SubString plain = part(s, before);
        d->drawString(FPoint(x, b), plain, f, fg, bg);
        if (before == e)
            return;
        // The next piece starts at the advance less the overhang on either side of the join, so
        // that split text sits close to where the whole string would put it.
        x = x + d->textWidth(plain, f) - d->rightOverhang(plain, f);
        start = before;
    }
    const int stop = std::min(hi, e);
    const SubString selected = part(start, stop);
    if (s < lo)
        x -= d->leftOverhang(selected, f);
    const float xs = x;
    // The unselected tail goes first and the selected part last, so that the tail's background
    // cannot cut into the edge of the highlight.
    if (stop < e) {
        const SubString rest = part(stop, e);
        d->drawString(FPoint(x + d->textWidth(selected, f) - d->leftOverhang(rest, f) - d->rightOverhang(selected, f), b),
                      rest, f, fg, bg);
    }
    d->drawString(FPoint(xs, b), selected, f, bg, fg);
}

void GrText::erase() {
    if (!visible || !canMeasure())
        return;
    // Both sides grow by 1 / zoom, a margin that shrinks as the picture is enlarged: 0.5 at zoom
    // 2.
    const float grow = 1 / device()->zoom;
    const FRectangle area(rectangle.origin, rectangle.width + grow, rectangle.height + grow);
    device()->fillRectangle(area, Brush(0, picture->backgroundColor));
    if (focused)
        drawCaret(picture->backgroundColor);
    damage(area);
}

void GrText::setText(const String& newText) {
    // Comparing buffers first spares the character comparison when both strings share one.
    if (newText.buffer() == text.buffer() || newText == text)
        return;
    erase();
    const int oldLength = static_cast<int>(text.length());
    text = newText;
    selectionAnchor = selectionEnd = 0;
    const int length = static_cast<int>(text.length());
    // A caret at the old end follows the new end, and one beyond it is pulled back: going from
    // "abc" to "abcdef" moves 3 to 6 but leaves 1 alone.
    if (caret == oldLength || caret > length)
        caret = length;
    // layout multiplies the line height by lineCount, so the count has to be current first.
    countLines();
    layout();
    invalidate();
}

void GrText::drawCaret(const Color& color) {
    if (!focused || !visible || !canMeasure())
        return;
    GrDevice* d = device();
    const float above = d->fontAscentNoLeading(font());
    const float below = d->fontDescent(font());
    const FPoint p = caretPoint(caret);
    d->drawLine(FPoint(p.x, p.y - above), FPoint(p.x, p.y + below), Pen(0, 0, color));
    // The background colour is the sign of an erasure. The line may have cut through characters,
    // so a strip 3 wide around it is marked for repainting.
    if (color == picture->backgroundColor)
        damage(FRectangle(FPoint(p.x - 1, p.y - above), 3, above + below));
}

FRectangle GrText::lineBand(int position) const {
    GrDevice* d = device();
    const float grow = 1 / d->zoom;
    const float ascent = d->fontAscent(font());
    // Only the y of the caret point matters here; it is the baseline, from which the band reaches
    // up by the ascent and down by the largest descent.
    const FPoint q = caretPoint(position);
    return FRectangle(FPoint(rectangle.x(), q.y - ascent), rectangle.width + grow,
                      ascent + d->fontMaxDescent(font()) + grow);
}

void GrText::eraseLine(int position) {
    if (!canMeasure())
        return;
    const FRectangle band = lineBand(position);
    device()->fillRectangle(band, Brush(0, picture->backgroundColor));
    damage(band);
}

void GrText::redrawLine(int position) {
    // Unlike eraseLine this paints nothing itself; it only adds the band to the picture's damage.
    if (canMeasure())
        damage(lineBand(position));
}

void GrText::layout() {
    float w = 0;
    float h = 0;
    if (canMeasure()) {
        GrDevice* d = device();
        const FontSpec& f = font();
        w = measureWidth();
        const GrDevice::FontMetrics metrics = d->fontMetrics(f);
        const float leading = std::max(0.0f, metrics.ascent - metrics.ascentNoLeading);
        // Leading above the first line and the extra descent below the last are added once, the
        // line height once per line.
        h = leading + std::max(0.0f, metrics.maxDescent - metrics.descent) +
            static_cast<float>(lineCount) * metrics.height;
    }
    const FRectangle& old = rectangle;
    // 0 keeps the left edge, 1 the centre, any other value the right edge. For an old x of 10 and
    // width of 20, a new width of 30 gives x = 10, 5 or 0.
    const float x = hAlign == 0 ? old.x() : hAlign == 1 ? old.x() + old.width / 2 - w / 2 : old.x() + old.width - w;
    const float y = vAlign == 0 ? old.y() : vAlign == 1 ? old.y() + old.height / 2 - h / 2 : old.y() + old.height - h;
    assignRectangle(FRectangle(FPoint(x, y), w, h));
}

void GrText::setAlignment(int horizontal, int vertical) {
    if (horizontal == hAlign && vertical == vAlign)
        return;
    // Only the old image is removed; the rectangle stays as it was until the caller lays out or
    // moves the text.
    erase();
    hAlign = horizontal;
    vAlign = vertical;
}

void GrText::moveAlignedTo(const FPoint& p) {
    const float w = rectangle.width;
    const float h = rectangle.height;
    const float x = hAlign == 0 ? p.x : hAlign == 1 ? p.x - w / 2 : p.x - w;
    const float y = vAlign == 0 ? p.y : vAlign == 1 ? p.y - h / 2 : p.y - h;
    moveTo(FPoint(x, y));
}

void GrText::countLines() {
    // Breaks plus one, so an empty text has one line and "a\n" has two.
    lineCount = 1;
    for (unsigned i = 0; i < text.length(); ++i)
        if (text.chars()[i] == '\n')
            ++lineCount;
}

float GrText::measureWidth() const {
    float widest = minTextWidth();
    if (!canMeasure())
        return widest;
    GrDevice* d = device();
    const FontSpec& f = font();
    const int length = static_cast<int>(text.length());
    for (int s = 0; s <= length;) {
        const int e = lineEnd(s);
        float w = d->textWidth(part(s, e), f);
        // The indent belongs to the first line alone, and it counts towards the width so that the
        // indented line still fits.
        if (s == 0)
            w += firstLineIndent();
        widest = std::max(widest, w);
        s = e + 1;
    }
    return widest;
}

float GrText::lineStartX(const SubString& line, bool first) const {
    const float indent = first ? firstLineIndent() : 0;
    if (hAlign == 0)
        return rectangle.x() + indent;
    const float tw = canMeasure() ? device()->textWidth(line, font()) : 0;
    // Indent and line are centred as one block: width 100, indent 10 and text 50 start the
    // characters at 30. Right alignment ignores the indent.
    if (hAlign == 1)
        return rectangle.x() + (rectangle.width + indent - tw) / 2;
    return rectangle.x() + rectangle.width - tw;
}

float GrText::firstBaseline() const {
    if (!canMeasure())
        return rectangle.y();
    return baselineBelowTop(device()->fontAscent(font()), device()->fontAscentNoLeading(font()));
}

// One expression for every caller, so that each gets the same float.
float GrText::baselineBelowTop(float ascent, float ascentNoLeading) const {
    return rectangle.y() + ascentNoLeading + std::max(0.0f, ascent - ascentNoLeading);
}

FPoint GrText::caretPoint(int position) const {
    if (!canMeasure())
        return rectangle.origin;
    GrDevice* d = device();
    int k = 0;
    int s = 0;
    // Leaves k as the number of breaks before the position and s as the start of its line;
    // `position` must not exceed the text's length.
    for (int i = 0; i < position; ++i) {
        if (text.chars()[i] == '\n') {
            ++k;
            s = i + 1;
        }
    }
    const float y = firstBaseline() + static_cast<float>(k) * d->fontHeight(font());
    const SubString before = part(s, position);
    const float x = lineStartX(part(s, lineEnd(s)), k == 0) + d->textWidth(before, font()) -
                    d->rightOverhang(before, font());
    return FPoint(x, y);
}

int GrText::positionAt(const FPoint& point) const {
    const int length = static_cast<int>(text.length());
    if (point.y < rectangle.y())
        return 0;
    if (point.y > rectangle.y() + rectangle.height)
        return length;
    // A device whose zoom it cannot use measures every metric as 0; a text
    // it measures no line of answers 0 likewise.
    const float h = lineHeight();
    if (h == 0)
        return 0;
    GrDevice* d = device();
    // Counting stops at the last line, so a far point (or one that is no
    // number) never reaches the conversion out of range.
    const float lines = (point.y - rectangle.y() - leading()) / h;
    // A NaN fails the comparison and selects the first line, as does a point within the leading.
    const int k = lines >= 1 ? static_cast<int>(std::min(lines, static_cast<float>(lineCount))) : 0;
    int s = 0;
    for (int line = 0; line < k; ++line) {
        const int next = text.indexOf('\n', static_cast<unsigned>(s));
        if (next < 0)
            break;
        s = next + 1;
    }
    const int e = lineEnd(s);
    if (s == e)
        return s;
    const float x0 = lineStartX(part(s, e), s == 0);
    int n = 1;
    // Grows the prefix until its right edge passes the point, leaving the character under the
    // point between s + n - 1 and s + n.
    while (s + n <= e && point.x >= d->textWidth(part(s, s + n), font()) + x0)
        ++n;
    if (s + n > e)
        return e;
    const float after = d->textWidth(part(s, s + n), font()) + x0 - point.x;
    const float before = point.x - x0 - d->textWidth(part(s, s + n - 1), font());
    // The nearer edge wins, and a tie goes right. With characters 10 wide starting at 0, x = 14
    // gives 1 and x = 15 gives 2.
    return after <= before ? s + n : s + n - 1;
}

void GrText::setCaret(int position) {
    // The old caret is erased while `caret` still names its place. The new position is not
    // clamped, so callers pass 0 to the length.
    if (picture)
        drawCaret(picture->backgroundColor);
    caret = position;
    if (fontColor)
        drawCaret(fontColor->foreground);
}

void GrText::setFocused(int flag) {
    if (flag == focused)
        return;
    if (flag) {
        // drawCaret does nothing without focus, so the flag is set before drawing here and cleared
        // only after erasing in the other branch.
        focused = flag;
        if (fontColor)
            drawCaret(fontColor->foreground);
    } else {
        if (picture)
            drawCaret(picture->backgroundColor);
        focused = 0;
    }
    focused = flag;
    std::swap(fontColor, focusFontColor);
    invalidate();
}

void GrText::setSelectionAnchor(int position) {
    // Must come first: once both ends are equal, clearSelection returns early and the old
    // highlight would not be repainted.
    clearSelection();
    selectionAnchor = selectionEnd = position;
}

void GrText::extendSelection(int position) {
    // One text at a time holds the picture's selection, so another's is cleared before this one
    // takes over.
    if (picture && picture->selectedText && picture->selectedText != this)
        picture->selectedText->clearSelection();
    if (position == selectionEnd)
        return;
    const int oldEnd = selectionEnd;
    selectionEnd = position;
    if (picture && picture->selectedText != this && selectionAnchor != position)
        picture->setSelectedText(this);
    // Spans the anchor and both the old and new ends, so that lines leaving the selection are
    // repainted as well as those joining it. In "ab\ncd", extending from 1 to 4 redraws the lines
    // at 1 and 3.
    const int lo = std::min({oldEnd, selectionAnchor, position});
    const int hi = std::max({oldEnd, selectionAnchor, position});
    redrawLine(lo);
    for (int i = lo; i < hi; ++i)
        if (text.chars()[i] == '\n')
            redrawLine(i + 1);
}

void GrText::clearSelection() {
    if (selectionAnchor == selectionEnd)
        return;
    // The range is emptied first, so a nested call to clearSelection would return at once.
    selectionAnchor = selectionEnd = 0;
    if (picture && picture->selectedText == this)
        picture->clearSelectedText();
    invalidate();
}

SubString GrText::selectedSubString() const {
    return part(selectionLow(), selectionHigh());
}

String GrText::replaced(int from, int to, const String& by) const {
    // Equal bounds make this an insertion, an empty `by` a deletion. The text itself is untouched,
    // so acceptText can refuse the result with nothing to undo.
    String result(text.chars(), from);
    result += by;
    result += String(text.chars() + to, static_cast<int>(text.length()) - to);
    return result;
}

int GrText::insertChar(char c) {
    const String inserted(c, 1);
    // Replacing a range moves the lines below it.
    if (selectionAnchor != selectionEnd)
        return insertText(inserted);
    if (isReadOnly())
        return -1;
    return storeCharacterEdit(replaced(caret, caret, inserted), c == '\n', 1, caret + 1);
}

int GrText::insertText(const String& inserted) {
    if (isReadOnly())
        return -1;
    const bool selected = selectionAnchor != selectionEnd;
    const int lo = selected ? selectionLow() : caret;
    const int hi = selected ? selectionHigh() : caret;
    String newText = replaced(lo, hi, inserted);
    if (!acceptText(newText))
        return -1;
    erase();
    text = newText;
    countLines();
    selectionAnchor = selectionEnd = 0;
    if (selected && picture && picture->selectedText == this)
        picture->clearSelectedText();
    // The caret ends up behind the inserted text: replacing 1 to 4 of "hello" with "XY" gives
    // "hXYo" and caret 3.
    caret = lo + static_cast<int>(inserted.length());
    layout();
    invalidate();
    return 0;
}

int GrText::deleteForward() {
    if (isReadOnly())
        return -1;
    if (caret >= static_cast<int>(text.length()))
        return 0;
    return storeCharacterEdit(replaced(caret, caret + 1, String()), text.chars()[caret] == '\n', -1, caret);
}

int GrText::deleteBackward() {
    if (isReadOnly())
        return -1;
    if (caret <= 0)
        return 0;
    return storeCharacterEdit(replaced(caret - 1, caret, String()), text.chars()[caret - 1] == '\n', -1,
                              caret - 1);
}

// Expects the old text and caret to be still in place, since both erasing calls measure with them.
int GrText::storeCharacterEdit(const String& newText, bool lineBreak, int lineChange, int caretAfter) {
    if (!acceptText(newText))
        return -1;
    // Only a line break moves the lines below.
    if (lineBreak)
        erase();
    else
        eraseLine(caret);
    text = newText;
    if (lineBreak)
        lineCount += lineChange;
    selectionAnchor = selectionEnd = 0;
    caret = caretAfter;
    layout();
    if (lineBreak)
        invalidate();
    else
        redrawLine(caret);
    return 0;
}

int GrText::deleteSelection() {
    if (isReadOnly())
        return -1;
    const int lo = selectionLow();
    const int hi = selectionHigh();
    if (lo == hi)
        return 0;
    String newText = replaced(lo, hi, String());
    if (!acceptText(newText))
        return -1;
    erase();
    text = newText;
    countLines();
    caret = lo;
    selectionAnchor = selectionEnd = 0;
    if (picture && picture->selectedText == this)
        picture->clearSelectedText();
    layout();
    invalidate();
    return 0;
}

void GrText::moveCaret(int target, int flags) {
    if (flags & 1) {
        // A new selection is anchored at the caret's old position, which is why the caret itself
        // moves last.
        if (selectionAnchor == selectionEnd)
            setSelectionAnchor(caret);
        extendSelection(target);
    } else {
        clearSelection();
    }
    setCaret(target);
}

namespace {
bool isBlank(char c) {
    // A line break is not blank here, so that movement by word does not run across lines.
    return c != '\n' && isLocaleSpace(static_cast<unsigned char>(c));
}
bool isWordChar(char c) {
    return isLocaleAlnum(static_cast<unsigned char>(c));
}
bool isPunctuation(char c) {
    return isLocalePunct(static_cast<unsigned char>(c));
}
}  // namespace

void GrText::caretLeft(int flags) {
    if (caret == 0)
        return;
    int t = caret - 1;
    const auto at = [this](int i) { return text.chars()[i]; };
    if ((flags & 2) && at(t) != '\n') {
        while (t > 0 && isBlank(at(t)))
            --t;
        if (isWordChar(at(t))) {
            while (t > 0 && isWordChar(at(t)))
                --t;
        } else if (isPunctuation(at(t))) {
            while (t > 0 && isPunctuation(at(t)))
                --t;
        }
        // The loops stop on the character before the run, so one step forward reaches its start,
        // unless they got to index 0. In "foo bar", 7 runs back to 3 and ends at 4.
        if (t != caret - 1 && t != 0)
            ++t;
    }
    moveCaret(t, flags);
}

void GrText::caretRight(int flags) {
    const int length = static_cast<int>(text.length());
    if (caret >= length)
        return;
    int t = caret + 1;
    const auto at = [this](int i) { return text.chars()[i]; };
    if ((flags & 2) && at(caret) != '\n') {
        const int from = t;
        while (t < length && isBlank(at(t)))
            ++t;
        // No blanks followed, so the run that the caret stands in is skipped, then the blanks
        // behind it: in "foo bar", 0 goes to 3 and then 4.
        if (t == from) {
            const char c = at(caret);
            if (isWordChar(c)) {
                while (t < length && isWordChar(at(t)))
                    ++t;
            } else if (isPunctuation(c)) {
                while (t < length && isPunctuation(at(t)))
                    ++t;
            }
        }
        while (t < length && isBlank(at(t)))
            ++t;
    }
    moveCaret(t, flags);
}

void GrText::caretUp(int flags) {
    if (flags & 2) {
        if (caret == 0)
            return;
        const int s = lineStart(caret);
        // From inside a line this goes to its start, and from there to the start of the line
        // above: in "ab\ncd", 4 goes to 3, then 0.
        moveCaret(s == caret ? lineStart(caret - 1) : s, flags);
        return;
    }
    const float h = lineHeight();
    if (h == 0)
        return;
    const FPoint p = caretPoint(caret);
    // Shifts the caret's baseline point up by one line and hit-tests it, keeping x, so the caret
    // lands at the nearest character edge. A point above the rectangle gives 0.
    moveCaret(positionAt(FPoint(p.x, p.y - h)), flags);
}

void GrText::caretDown(int flags) {
    const int length = static_cast<int>(text.length());
    if (flags & 2) {
        if (caret >= length)
            return;
        const int e = lineEnd(caret);
        // Goes to the start of the next line, or to the end of the text from the last one.
        moveCaret(e < length ? e + 1 : length, flags);
        return;
    }
    const float h = lineHeight();
    if (h == 0)
        return;
    const FPoint p = caretPoint(caret);
    moveCaret(positionAt(FPoint(p.x, p.y + h)), flags);
}

void GrText::caretHome(int flags) {
    if (caret == 0)
        return;
    moveCaret((flags & 2) ? 0 : lineStart(caret), flags);
}

void GrText::caretEnd(int flags) {
    const int length = static_cast<int>(text.length());
    if (caret >= length)
        return;
    moveCaret((flags & 2) ? length : lineEnd(caret), flags);
}
