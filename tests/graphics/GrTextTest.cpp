// Texts: layout against the test device's metrics (each character 6 wide,
// lines 12 high, ascent 10 of which 1 is leading, descent 3), drawing with
// the selected part in swapped colours, and the editor.
#include "context/IdleTaskManager.h"
#include "foundation/SubString.h"
#include "graphics/FontColor.h"
#include "graphics/GrPicture.h"
#include "graphics/GrText.h"
#include "graphics/GrWDevice.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The texts keep the addresses of both looks, so tests can compare `fontColor` with `&look` and
// `&focusLook`. Members are destroyed in reverse order: the device is declared before the picture
// that draws on it and so outlives it, and texts local to a test are gone before either.
struct TextTest : ::testing::Test {
    RecordingDevice device;
    GrPicture picture;
    FontColor look{FontSpec(), Color(1, 2, 3), Color(250, 251, 252)};
    FontColor focusLook{FontSpec(), Color(9, 9, 9), Color(200, 200, 200)};

    TextTest() { picture.setDevice(&device); }

    // Sets the characters after construction, so layout runs again from the empty text centred on
    // `at`: "ab" becomes 12 wide and starts at 50 - 6 = 44. The text is still invisible, and a
    // test that expects drawing calls show() first.
    std::unique_ptr<GrText> make(const char* chars, FPoint at = FPoint(50, 20)) {
        auto text = std::make_unique<GrText>(&picture, at, &look, &focusLook);
        text->setText(chars);
        return text;
    }
    // What the device recorded for a string drawn at (x, y).
    std::string drawn(const char* chars, float x, float y, bool swapped = false) const {
        // The colours come from `look`, so this describes an unfocused text. `swapped` exchanges
        // foreground and background, which is how a selected part is expected to appear.
        const FontColor& c = look;
        const Color& fg = swapped ? c.background : c.foreground;
        const Color& bg = swapped ? c.foreground : c.background;
        return "drawString " + RecordingDevice::text(FPoint(x, y)) + " \"" + chars + "\" " +
               c.font.text().chars() + " " + fg.text().chars() + " " + bg.text().chars();
    }
    // Keeps the order of the calls and drops everything but strings, so a test can check what is
    // drawn last without listing fills or lines as well.
    std::vector<std::string> strings() const {
        std::vector<std::string> result;
        for (const std::string& call : device.calls)
            if (call.rfind("drawString", 0) == 0)
                result.push_back(call);
        return result;
    }
};

TEST_F(TextTest, ANewTextIsCentredOnItsPoint) {
    // No characters still make one line. One line is 10 + 3 = 13 high, so centring on 20 puts the
    // top at 20 - 6.5 = 13.5 and the baseline 10 below it, at 23.5.
    GrText text(&picture, FPoint(50, 20), &look, &focusLook);
    EXPECT_EQ(text.lineCount, 1);
    EXPECT_EQ(text.visible, 0);
    EXPECT_EQ(text.rectangle, FRectangle(FPoint(50, 13.5f), 0, 13));
    EXPECT_FLOAT_EQ(text.firstBaseline(), 23.5f);
    EXPECT_EQ(text.minHitHeight(), 0);
    EXPECT_EQ(text.minHitWidth(), 20);
}

// Alignment 0 keeps the left or top edge, 1 the centre, 2 the right or bottom edge. Each further
// line adds 12, so two lines are 12 + 13 = 25 high and a centred top moves to 20 - 12.5 = 7.5.
TEST_F(TextTest, LayoutKeepsTheAnchorOfTheAlignments) {
    struct Case {
        const char* text;
        int hAlign, vAlign;
        FRectangle expected;
    } cases[] = {
        // Centre kept: 50 - 24 / 2, 20 - 13 / 2.
        {"abcd", 1, 1, FRectangle(FPoint(38, 13.5f), 24, 13)},
        {"ab\n", 1, 1, FRectangle(FPoint(44, 7.5f), 12, 25)},
        {"abc\nabcdef", 1, 1, FRectangle(FPoint(32, 7.5f), 36, 25)},
        // Right edge and bottom kept.
        {"abcd", 2, 2, FRectangle(FPoint(26, 13.5f), 24, 13)},
        {"abcd", 0, 0, FRectangle(FPoint(50, 13.5f), 24, 13)},
    };
    for (const Case& c : cases) {
        GrText text(&picture, FPoint(50, 20), &look, &focusLook);
        // The alignment is set while the text is still empty, so the edge that setText keeps is
        // one of the empty rectangle: x is 50 on both sides, y runs from 13.5 to 26.5. That is why
        // bottom alignment gives 26.5 - 13 = 13.5 and not a value counted from 20.
        text.setAlignment(c.hAlign, c.vAlign);
        text.setText(c.text);
        EXPECT_EQ(RecordingDevice::text(text.rectangle), RecordingDevice::text(c.expected)) << c.text;
    }
}

TEST_F(TextTest, ATextEndingInANewLineCountsButDoesNotDrawItsLastLine) {
    // The newline opens a second, empty line that takes part in the height and the centring: the
    // top is 7.5, so "ab" has its baseline at 17.5. No string call is expected for the empty line.
    auto text = make("ab\n");
    EXPECT_EQ(text->lineCount, 2);
    EXPECT_EQ(text->rectangle.height, 25.0f);
    text->show();
    text->draw();
    EXPECT_EQ(strings(), (std::vector<std::string>{drawn("ab", 44, 17.5f)}));
}

TEST_F(TextTest, SetTextOfEqualCharactersDoesNothing) {
    IdleTaskManager manager;
    auto text = make("abc");
    text->show();
    // Whatever show() left behind is thrown away, so anything found afterwards comes from the two
    // setText calls.
    picture.damage.deleteAll();
    device.calls.clear();
    text->setText(String("abc"));
    // The argument is the text's own field, so setText has to cope with a source that is the very
    // string it would replace.
    text->setText(text->text);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(picture.damage.count(), 0);
}

// A caret at the old end, 6, follows the end in both directions, to 3 or to 8. Any other caret
// keeps its index unless the new text is shorter: 5 in "ab" is cut to 2, while 2 in "abcdefgh"
// stays.
TEST_F(TextTest, SetTextMovesACaretAtTheEndToTheNewEnd) {
    struct Case {
        int caret;
        const char* newText;
        int expected;
    } cases[] = {{6, "abc", 3}, {6, "abcdefgh", 8}, {2, "abcdefgh", 2}, {5, "ab", 2}, {1, "ab", 1}};
    for (const Case& c : cases) {
        auto text = make("abcdef");
        // Written directly to the field, so no caret move runs and no selection arises before
        // setText.
        text->caret = c.caret;
        text->setText(c.newText);
        EXPECT_EQ(text->caret, c.expected) << c.caret << " " << c.newText;
    }
}

TEST_F(TextTest, TheSelectedPartIsDrawnLastInSwappedColours) {
    auto text = make("abcd");
    text->show();
    // Offsets 1 to 3 take in "bc". The text is 24 wide and starts at 38, so "d", three characters
    // in, is at 38 + 18 = 56 and "bc" at 38 + 6 = 44. The unselected parts on both sides come
    // first.
    text->selectionAnchor = 1;
    text->selectionEnd = 3;
    text->draw();
    EXPECT_EQ(strings(), (std::vector<std::string>{drawn("a", 38, 23.5f), drawn("d", 56, 23.5f),
                                                   drawn("bc", 44, 23.5f, true)}));
}

TEST_F(TextTest, ASelectionOverTwoLinesSwapsBothParts) {
    auto text = make("ab\ncd");
    text->show();
    // The anchor lies behind the end, as after selecting backwards, and must give the same result
    // as 1 to 4. The newline counts as offset 2, so the range holds "b", the newline and "c", and
    // leaves "d" at offset 4 unselected.
    text->selectionAnchor = 4;
    text->selectionEnd = 1;
    text->draw();
    const float x = text->rectangle.x();
    const float b = text->firstBaseline();
    EXPECT_EQ(strings(), (std::vector<std::string>{drawn("a", x, b), drawn("b", x + 6, b, true),
                                                   drawn("d", x + 6, b + 12), drawn("c", x, b + 12, true)}));
}

// The shorter line has 24 - 12 = 12 units to spare: none of it goes in front for alignment 0, half
// (6) for 1 and all of it for 2. The wider line fills the text and starts at 0 in every case.
TEST_F(TextTest, EachLineStartsWhereItsAlignmentPutsIt) {
    // Lines 12 and 24 wide in a text 24 wide.
    const struct {
        int hAlign;
        float first, second;
    } cases[] = {{0, 0, 0}, {1, 6, 0}, {2, 12, 0}};
    for (const auto& c : cases) {
        GrText text(&picture, FPoint(50, 20), &look, &focusLook);
        text.setAlignment(c.hAlign, 0);
        text.setText("ab\nabcd");
        text.show();
        device.calls.clear();
        text.draw();
        const float x = text.rectangle.x();
        const float b = text.firstBaseline();
        EXPECT_EQ(strings(),
                  (std::vector<std::string>{drawn("ab", x + c.first, b), drawn("abcd", x + c.second, b + 12)}))
            << c.hAlign;
    }
}

// A line's extent is 13 high though lines are 12 apart, so neighbours share one unit: the first
// covers y to y + 13, the second y + 12 to y + 25. A strip inside the shared unit has to draw
// both, or part of a character would be missing.
TEST_F(TextTest, OnlyTheLinesWhoseExtentMeetsTheRectangleAreDrawn) {
    auto text = make("ab\ncd");
    text->show();
    const float y = text->rectangle.y();
    const float x = text->rectangle.x();
    // The first line reaches y + 13, the second starts at y + 12.
    text->drawIfIntersects(FRectangle(FPoint(0, y + 14), 200, 6));
    // The second baseline is the ascent of 10 plus one line height of 12 below the top.
    EXPECT_EQ(strings(), (std::vector<std::string>{drawn("cd", x, y + 22)}));
    device.calls.clear();
    text->drawIfIntersects(FRectangle(FPoint(0, y + 12.5f), 200, 0.2f));
    EXPECT_EQ(strings().size(), 2u);
    device.calls.clear();
    text->drawIfIntersects(FRectangle(FPoint(0, y + 30), 200, 6));
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(TextTest, ErasingFillsTheGrownRectangleInTheBackground) {
    IdleTaskManager manager;
    // The rectangle grows by one device unit on the right and at the bottom. At zoom 2 that is
    // half a unit of the picture, so 12 x 13 becomes 12.5 x 13.5.
    device.zoom = 2;
    picture.backgroundColor = Color(7, 7, 7);
    auto text = make("ab");
    text->show();
    picture.damage.deleteAll();
    // Hiding both fills the area at once and reports the same rectangle as damage, so that
    // whatever lay beneath the text can be drawn again.
    text->hide();
    const FRectangle grown(text->rectangle.origin, 12.5f, 13.5f);
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"fillRectangle " + RecordingDevice::text(grown) + " brush 0/#7#7#7"}));
    ASSERT_EQ(picture.damage.count(), 1);
    EXPECT_EQ(*picture.damage[0], grown);
}

TEST_F(TextTest, WithoutAFontColourTheTextIsEmptyAtItsAnchor) {
    // With no look there is no font to measure, so width and height stay 0 and the rectangle
    // collapses onto the anchor; show and draw then ask nothing of the device.
    GrText text(&picture, FPoint(50, 20), nullptr, nullptr);
    text.setText("abc");
    text.show();
    text.draw();
    EXPECT_EQ(text.rectangle, FRectangle(FPoint(50, 20), 0, 0));
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(TextTest, ATextOutlivingItsPictureIsHarmless) {
    auto* own = new GrPicture;
    own->setDevice(&device);
    auto* text = new GrText(own, FPoint(50, 20), &look, &focusLook);
    text->setText("abc");
    text->show();
    // Makes the picture point to the text as well, so deleting the picture has to undo links in
    // both directions.
    own->setSelectedText(text);
    delete own;
    text->hide();
    // moveTo sets the top left corner, giving "abc" the rectangle (0, 0) 18 x 13 with its centre
    // at (9, 6.5). The next setText has no device to measure with and shrinks the text onto that
    // centre.
    text->moveTo(FPoint(0, 0));
    text->setText("de");
    text->setFocused(1);
    // Laid out to nothing, centred where "abc" was.
    EXPECT_EQ(text->rectangle, FRectangle(FPoint(9, 6.5f), 0, 0));
    delete text;
    EXPECT_TRUE(device.calls.empty());
}

// A character is divided at its middle: x + 3 is already after "a", x + 2.9 still before it. A
// point above the text gives 0, and one below gives the end, 5, even at the left edge where the
// last line would give 3.
TEST_F(TextTest, PositionAtAndCaretPoint) {
    auto text = make("ab\ncd");
    const float x = text->rectangle.x();
    const float y = text->rectangle.y();
    struct Case {
        float px, py;
        int expected;
    } cases[] = {
        {x + 3, y + 5, 1},   // halfway across "a": after it
        {x + 2.9f, y + 5, 0},
        {x + 8, y + 5, 1},
        {x + 11, y + 5, 2},
        {x + 40, y + 5, 2},  // right of the line's end
        {x + 10, y + 16, 5},
        {x + 1, y + 16, 3},
        {x, y - 1, 0},
        {x, y + 26, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text->positionAt(FPoint(c.px, c.py)), c.expected) << c.px - x << "," << c.py - y;
    // Offset 4 is after "c" on the second line, so one character in and one line down. Offset 2
    // stands before the newline and so belongs to the end of the first line.
    EXPECT_EQ(text->caretPoint(4), FPoint(x + 6, text->firstBaseline() + 12));
    EXPECT_EQ(text->caretPoint(2), FPoint(x + 12, text->firstBaseline()));
}

// A device whose zoom it cannot use measures every metric as 0: positions
// and line moves still have an answer, and no quotient of that height
// reaches an int.
TEST_F(TextTest, PositionsAndLineMovesWhereNothingIsMeasured) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero, NaN and a negative zoom are different ways to be unusable, and a plain comparison with
    // 0 would miss some of them. All three must end in the same zero height.
    for (float zoom : {0.0f, nan, -1.0f}) {
        SCOPED_TRACE(zoom);
        GrWDevice unusable;
        unusable.setZoom(zoom);
        GrPicture on;
        on.setDevice(&unusable);
        GrText text(&on, FPoint(50, 20), &look, &focusLook);
        text.setText("ab\ncd");
        EXPECT_EQ(text.rectangle.height, 0.0f);
        // With a height of 0 there is no line to compute by division. The answers come from
        // comparing the point with the text: at its top the start, below it the end, and for NaN,
        // which compares with nothing, the start.
        EXPECT_EQ(text.positionAt(text.rectangle.origin), 0);
        EXPECT_EQ(text.positionAt(FPoint(nan, nan)), 0);
        EXPECT_EQ(text.positionAt(FPoint(50, 30)), 5);
        for (void (GrText::*move)(int) : {&GrText::caretUp, &GrText::caretDown}) {
            // Offset 4 is on the second line, so caretUp would normally have somewhere to go; with
            // no line height the caret has to stay.
            text.caret = 4;
            (text.*move)(0);
            EXPECT_EQ(text.caret, 4);
        }
    }
    // Lines too thin to tell apart in a text made tall by its descent: a
    // point below the leading lies on the last line.
    device.metrics.fontHeight = 1e-30f;
    device.metrics.fontMaxDescent = 13;
    auto text = make("ab\ncd");
    // A few units divided by 1e-30 would be around 1e30, far beyond an int, so the line has to be
    // limited before it becomes one. Right of the last line's end, the answer is 5.
    EXPECT_EQ(text->positionAt(FPoint(text->rectangle.x() + 40, text->rectangle.y() + 5)), 5);
    EXPECT_EQ(text->positionAt(FPoint(nan, nan)), 0);
}

// Flag 1 extends the selection: from 3 to 4 sets anchor 3 and end 4. Flag 2 takes the larger step:
// a word for left and right, the whole text for home and end, and line starts in the up and down
// cases. Moves without flag 1 leave anchor and end at 0, and a move beyond either end of the text
// changes nothing.
TEST_F(TextTest, CaretMoves) {
    struct Case {
        const char* text;
        int from;
        void (GrText::*move)(int);
        int flags;
        int caret, anchor, end;
    } cases[] = {
        {"ab  cd", 0, &GrText::caretRight, 2, 4, 0, 0},
        {"ab  cd", 1, &GrText::caretRight, 2, 4, 0, 0},
        {"ab  cd", 4, &GrText::caretLeft, 2, 0, 0, 0},
        {"ab  cd", 6, &GrText::caretLeft, 2, 4, 0, 0},
        {"ab,, cd", 2, &GrText::caretRight, 2, 5, 0, 0},
        {"ab  cd", 3, &GrText::caretRight, 1, 4, 3, 4},
        {"ab  cd", 3, &GrText::caretLeft, 3, 0, 3, 0},
        {"ab  cd", 0, &GrText::caretLeft, 0, 0, 0, 0},
        {"ab  cd", 6, &GrText::caretRight, 0, 6, 0, 0},
        {"ab\ncd", 4, &GrText::caretHome, 0, 3, 0, 0},
        {"ab\ncd", 4, &GrText::caretHome, 2, 0, 0, 0},
        {"ab\ncd", 1, &GrText::caretEnd, 0, 2, 0, 0},
        {"ab\ncd", 1, &GrText::caretEnd, 2, 5, 0, 0},
        {"ab\ncd", 4, &GrText::caretUp, 0, 1, 0, 0},
        {"ab\ncd", 3, &GrText::caretUp, 2, 0, 0, 0},
        {"ab\ncd", 1, &GrText::caretDown, 0, 4, 0, 0},
        {"ab\ncd", 1, &GrText::caretDown, 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        auto text = make(c.text);
        text->caret = c.from;
        (text.get()->*c.move)(c.flags);
        EXPECT_EQ(text->caret, c.caret) << c.text << " from " << c.from << " flags " << c.flags;
        EXPECT_EQ(text->selectionAnchor, c.anchor) << c.text << " from " << c.from;
        EXPECT_EQ(text->selectionEnd, c.end) << c.text << " from " << c.from;
    }
}

// Refuses changes in two ways: acceptText returns 0 for whatever text is proposed, and `readOnly`
// switches the second answer on for a test.
class Refusing : public GrText {
public:
    using GrText::GrText;
    int readOnly = 0;
    int acceptText(const String&) override { return 0; }
    int isReadOnly() const override { return readOnly; }
};

TEST_F(TextTest, RefusedEditsChangeNothing) {
    // With 0 the refusal can come from acceptText alone; with 1 the text is read-only as well.
    // Both must answer -1 before caret, selection or characters are touched.
    for (int readOnly : {0, 1}) {
        Refusing text(&picture, FPoint(0, 0), &look, &focusLook);
        text.text = "abc";
        text.caret = 2;
        text.selectionAnchor = 0;
        text.selectionEnd = 1;
        text.readOnly = readOnly;
        EXPECT_EQ(text.insertChar('x'), -1);
        EXPECT_EQ(text.insertText("xy"), -1);
        EXPECT_EQ(text.deleteForward(), -1);
        EXPECT_EQ(text.deleteBackward(), -1);
        EXPECT_EQ(text.deleteSelection(), -1);
        EXPECT_EQ(std::string(text.text.chars()), "abc");
        EXPECT_EQ(text.caret, 2);
        EXPECT_EQ(text.selectionEnd, 1);
    }
}

// One text goes through all the steps, so each expectation depends on the edits before it. Changes
// to the number of lines must show in lineCount and height at once, not at the next draw.
TEST_F(TextTest, Editing) {
    auto text = make("ab");
    text->caret = 1;
    EXPECT_EQ(text->insertChar('\n'), 0);
    EXPECT_EQ(std::string(text->text.chars()), "a\nb");
    EXPECT_EQ(text->lineCount, 2);
    EXPECT_EQ(text->caret, 2);
    EXPECT_EQ(text->rectangle.height, 25.0f);
    EXPECT_EQ(text->deleteBackward(), 0);
    EXPECT_EQ(std::string(text->text.chars()), "ab");
    EXPECT_EQ(text->lineCount, 1);
    EXPECT_EQ(text->caret, 1);
    EXPECT_EQ(text->insertChar('x'), 0);
    EXPECT_EQ(std::string(text->text.chars()), "axb");
    EXPECT_EQ(text->rectangle.width, 18.0f);
    // Deleting backwards at the start, and forwards at the end below, has nothing to remove. That
    // counts as success, 0, not as the -1 of a refusal.
    text->caret = 0;
    EXPECT_EQ(text->deleteBackward(), 0);
    EXPECT_EQ(std::string(text->text.chars()), "axb");
    text->caret = 3;
    EXPECT_EQ(text->deleteForward(), 0);
    EXPECT_EQ(std::string(text->text.chars()), "axb");
    // Inserting over a selection replaces it: "ax" gives way to "pq\nr", the caret lands behind
    // the four inserted characters, and the selection is gone.
    text->selectionAnchor = 0;
    text->selectionEnd = 2;
    EXPECT_EQ(text->insertText("pq\nr"), 0);
    EXPECT_EQ(std::string(text->text.chars()), "pq\nrb");
    EXPECT_EQ(text->lineCount, 2);
    EXPECT_EQ(text->caret, 4);
    EXPECT_EQ(text->selectionEnd, 0);
    // Removes "q\nr" from "pq\nrb". The caret goes to the start of the gap, 1, and with the
    // newline gone one line is left.
    text->selectionAnchor = 1;
    text->selectionEnd = 4;
    EXPECT_EQ(text->deleteSelection(), 0);
    EXPECT_EQ(std::string(text->text.chars()), "pb");
    EXPECT_EQ(text->caret, 1);
    EXPECT_EQ(text->lineCount, 1);
}

TEST_F(TextTest, EditingWithinALineRepaintsThatLine) {
    IdleTaskManager manager;
    auto text = make("ab\ncd");
    text->show();
    text->caret = 1;
    picture.damage.deleteAll();
    device.calls.clear();
    // The line count stays 2, so a single line's band is enough. Centring moves the left edge from
    // 44 to 41, hence both the old and the new band are needed; together they span 41 to 60 and
    // are 13 + 1 = 14 high.
    EXPECT_EQ(text->insertChar('x'), 0);
    // The first line's band before the change (text 12 wide at 44) and
    // after it (18 wide at 41), merged.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"fillRectangle 44,7.5 13x14 brush 0/#0#0#0"}));
    ASSERT_EQ(picture.damage.count(), 1);
    EXPECT_EQ(*picture.damage[0], FRectangle(FPoint(41, 7.5f), 19, 14));

    picture.damage.deleteAll();
    // The selection runs from the first line into the second of what is now "axb\ncd", so the
    // damage covers both lines: 25 + 1 = 26 high.
    text->setSelectionAnchor(0);
    text->extendSelection(5);
    ASSERT_EQ(picture.damage.count(), 1);
    EXPECT_EQ(*picture.damage[0], FRectangle(FPoint(41, 7.5f), 19, 26));
}

TEST_F(TextTest, ThePictureDesignatesOneSelectedText) {
    auto first = make("abc");
    // Held by a plain pointer because the test deletes it itself, to see the picture forget a
    // selected text that goes away.
    auto* second = new GrText(&picture, FPoint(0, 0), &look, &focusLook);
    second->setText("def");
    first->setSelectionAnchor(0);
    first->extendSelection(2);
    EXPECT_EQ(picture.selectedText, first.get());
    // Built from pointer and length, since the selection is a part of "abc" and its end is given
    // by the length.
    EXPECT_EQ(std::string(first->selectedSubString().chars(), first->selectedSubString().length()), "ab");
    second->setSelectionAnchor(1);
    // Selecting in the second text takes over the picture's designation and collapses the
    // selection of the first, whose end returns to its anchor.
    second->extendSelection(3);
    EXPECT_EQ(picture.selectedText, second);
    EXPECT_EQ(first->selectionEnd, first->selectionAnchor);
    delete second;
    EXPECT_EQ(picture.selectedText, nullptr);
}

TEST_F(TextTest, FocusDrawsTheCaretAndSwapsTheLooks) {
    auto text = make("ab");
    text->show();
    text->caret = 1;
    const FPoint p = text->caretPoint(1);
    device.calls.clear();
    text->setFocused(1);
    ASSERT_FALSE(device.calls.empty());
    // The caret runs from the ascent without leading, 10 - 1 = 9 above the baseline, to the
    // descent of 3 below. It still has the foreground of `look`, so it is drawn before the two
    // looks change places.
    EXPECT_EQ(device.calls[0], "drawLine " + RecordingDevice::text(FPoint(p.x, p.y - 9)) + " " +
                                   RecordingDevice::text(FPoint(p.x, p.y + 3)) + " pen 0/0/#1#2#3");
    EXPECT_EQ(text->fontColor, &focusLook);
    EXPECT_EQ(text->focusFontColor, &look);
    // Losing the focus exchanges the two pointers again, so each setFocused(1) needs its
    // setFocused(0) to bring the original look back.
    text->setFocused(0);
    EXPECT_EQ(text->fontColor, &look);
    EXPECT_EQ(text->focused, 0);
}

}  // namespace
