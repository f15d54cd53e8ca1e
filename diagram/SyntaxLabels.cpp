/*
 * Checks, lays out and commits the texts of diagram labels whose content follows a grammar, and
 * keeps their item references in step with the text. A typed text first passes checkSyntax or
 * verify; commitText then stores it as the value and adds or deletes references. Some classes show
 * more than their value: a prefix before the first line, a slash for a derived element, or
 * brackets around the text while it has the focus. The constraint labels share one syntax checker,
 * chosen by the diagram look. Hidden labels have no typed text and take theirs through setText.
 */
#include "diagram/SyntaxLabels.h"
#include "diagram/ComponentCast.h"

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FIConnector.h"
#include "content/FIFileInfo.h"
#include "content/FISegment.h"
#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/ItemFact.h"
#include "context/K5SyntaxChecker.h"
#include "context/LabSyntaxChecker.h"
#include "context/LabelFact.h"
#include "diagram/DiagramLook.h"
#include "diagram/LabelVerifier.h"
#include "diagram/QualSpec.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/StringUtilities.h"
#include "foundation/SubString.h"
#include "graphics/FontColor.h"
#include "graphics/GrDevice.h"
#include "graphics/GrPicture.h"
#include "graphics/Pen.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/Diagram.h"
#include "repository/File.h"
#include "repository/Item.h"

namespace {

void deleteItemRefs(CVList<FICompItemRef>& refs) {
    // The loop ends because deleting a reference takes it off its label's list; going from the end
    // avoids shifting the others.
    while (!refs.isEmpty())
        delete refs[refs.count() - 1];
}

bool blank(const String& text) { return removeWhitespace(text, 80).length() == 0; }

// A typed text that its grammar does not read.
int refused() {
    postMessage(MESSAGE, 251007);
    // Label checks answer 1 for a good text and 0 for a refused one, the reverse of the syntax
    // checkers, where 0 means that the text fits.
    return 0;
}

// The width a label never lays itself out below.
float widthOfNn(const GrText& label) {
    GrDevice* device = label.device();
    if (!device || !label.fontColor)
        return 0;
    static String nn("nn");
    return device->textWidth(SubString(nn, Range(0, 2)), label.fontColor->font);
}

// One reference for the whole text, of the fact's first item type and scope.
void referWholeText(FILabel* label, const LabelFact* fact) {
    if (const ItemFact* first = fact ? fact->firstItemFact() : nullptr)
        new FICompItemRef(label, first->type, first->scope, -1, -1);
}

} // namespace

// Walks from the file info over diagram and file to the item, loading each object before its field
// is read. A missing link anywhere gives a null Item, which callers test through proxy().
Item diagramFileItem(FIFileInfo* fileInfo) {
    if (!fileInfo)
        return Item();
    const Diagram diagram = fileInfo->diagram();
    Diagram_proxy* d = diagram.proxy();
    if (!d)
        return Item();
    d->ensureLoaded();
    const File file = d->file;
    if (!file.proxy())
        return Item();
    file.proxy()->ensureLoaded();
    const Item item = file.proxy()->item;
    if (item.proxy())
        item.proxy()->ensureLoaded();
    return item;
}

Item diagramFileQualifier(FIFileInfo* fileInfo) {
    const Item item = diagramFileItem(fileInfo);
    return item.proxy() ? item.proxy()->qualifier : Item();
}

int SyntaxLabel::checkSyntax(const String& newText) {
    const int kind = itemMode();
    const String syntax = labelFact ? labelFact->syntaxName : String();
    // Modes 0 and 1 check the text as one name, any other mode as a list separated by commas. The
    // unsigned cast sends negative modes to the list as well: -1 becomes a huge number.
    const int fits = static_cast<unsigned>(kind) < 2 ? K5SyntaxChecker::checkText(syntax, newText, kind == 1)
                                                      : K5SyntaxChecker::checkSeparated(syntax, newText, ',');
    return fits == 0 ? 1 : refused();
}

SxMinWLabel::SxMinWLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : SyntaxLabel(component, fact, picture, point, font, focusFont) {
    // The base constructors could not yet reach this class's minimumWidth, so the text is laid out
    // once more with it.
    GrText::layout();
}

SxMinWLabel::SxMinWLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : SyntaxLabel(collection, record, copy, point, font, focusFont) {
    GrText::layout();
}

float SxMinWLabel::minimumWidth() const { return widthOfNn(*this); }

StSxMWLabel::StSxMWLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : SxMinWLabel(component, fact, picture, point, font, focusFont) {
    makePrefix(point, font, focusFont);
}

StSxMWLabel::StSxMWLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : SxMinWLabel(collection, record, copy, point, font, focusFont) {
    makePrefix(point, font, focusFont);
}

StSxMWLabel::~StSxMWLabel() { delete prefix; }

// Both constructors come through here, which is why setPrefix can use the prefix without a test.
void StSxMWLabel::makePrefix(const FPoint& point, FontColor* font, FontColor* focusFont) {
    prefix = new GrText(picture, point, font, focusFont);
    prefix->setAlignment(labelHAlign(), labelVAlign());
    layout();
}

void StSxMWLabel::setPrefix(const String& prefixText) {
    prefix->setText(prefixText);
    layout();
}

float StSxMWLabel::prefixWidth() const { return prefix ? prefix->measureWidth() : 0; }

void StSxMWLabel::layout() {
    GrText::layout();
    if (!prefix)
        return;
    const int lineFeed = text.indexOf('\n');
    const int end = lineFeed < 0 ? static_cast<int>(text.length()) : lineFeed;
    // Only the first line counts, up to the line feed or the end of the text. If it starts at x =
    // 100 and the prefix is 12 wide, the prefix goes to 88 and ends where the line begins.
    const float x = lineStartX(SubString(text, Range(0, end)), true);
    prefix->moveTo(FPoint(x - prefixWidth(), rectangle.y()));
}

void StSxMWLabel::moveTo(const FPoint& point) {
    SxMinWLabel::moveTo(point);
    if (prefix)
        prefix->moveTo(point);
    // The prefix keeps ending where the first line begins.
    layout();
}

void StSxMWLabel::relayout() {
    // The prefix comes first because layout places it by its measured width.
    if (prefix)
        prefix->relayout();
    layout();
}

void StSxMWLabel::draw() {
    if (prefix)
        prefix->draw();
    SxMinWLabel::draw();
}

void StSxMWLabel::show() {
    if (prefix)
        prefix->show();
    SxMinWLabel::show();
}

void StSxMWLabel::hide() {
    if (prefix)
        prefix->hide();
    SxMinWLabel::hide();
}

// An unchanged text leaves the references alone, and a blank one deletes them. A changed text
// keeps a reference it already has; otherwise it gets one qualified by the diagram file's
// qualifier instead of the scope in the fact.
void DiagQualLabel::commitText() {
    const String t = text;
    if (t == value)
        return;
    setValue(t);
    if (blank(t)) {
        deleteItemRefs(itemRefs);
        return;
    }
    if (!itemRefs.isEmpty())
        return;
    const Item qualifier = diagramFileQualifier(fileInfo);
    if (const ItemFact* first = labelFact ? labelFact->firstItemFact() : nullptr)
        new FICompItemRef(this, first->type, qualifier, -1, -1);
}

FIComponent* DerivedLabel::owner() {
    // The derived mark belongs to the whole connector, so a label on one of its segments reads and
    // sets it there.
    if (auto* segment = componentCast<FISegment>(FILabel::component))
        return segment->connector;
    return FILabel::component;
}

int DerivedLabel::checkSyntax(const String& newText) {
    // The slash is a mark and not part of the grammar: "/total" is checked as "total". Only one
    // slash is taken off.
    if (newText.length() > 0 && newText[0] == '/')
        return SyntaxLabel::checkSyntax(String(newText.chars() + 1));
    return SyntaxLabel::checkSyntax(newText);
}

void DerivedLabel::commitText() {
    String t = text;
    const bool derived = t.length() > 0 && t[0] == '/';
    if (derived)
        t = String(t.chars() + 1);
    // The property is set before the comparison with the old value because adding or removing just
    // the slash leaves the value the same: "/total" over the value "total" would otherwise return
    // with the mark lost.
    if (FIComponent* o = owner()) {
        if (derived)
            o->setProperty("is_derived", "1");
        else
            o->removeProperty("is_derived");
    }
    if (t == value)
        return;
    setValue(t);
    if (blank(t))
        deleteItemRefs(itemRefs);
    else if (itemRefs.isEmpty())
        referWholeText(this, labelFact);
}

void DerivedLabel::refreshText() {
    FIComponent* o = owner();
    static const String isDerived("is_derived");
    // The reverse of commitText: the value is stored without the slash, which is put back from the
    // property.
    setText(o && o->findProperty(isDerived) ? "/" + value : value);
}

namespace {

// One checker for every constraint label, returned by reference so that setUpChecker can replace
// it. The look at the last construction therefore decides for the labels made earlier too.
LabSyntaxChecker& constraintChecker() {
    static LabSyntaxChecker checker("0:[][]", 80, ",/");
    return checker;
}

} // namespace

ConstrLabel::ConstrLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : EditorLabel(component, fact, picture, point, font, focusFont) {
    setUpChecker();
    GrText::layout();
}

ConstrLabel::ConstrLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : EditorLabel(collection, record, copy, point, font, focusFont) {
    setUpChecker();
    GrText::layout();
}

void ConstrLabel::setUpChecker() {
    const char* pattern = diagramLook() == "UML" ? "0:[{orde}0-9.*][{orde}0-9.*]" : "0:[-+{orde}0-9][-+{orde}0-9]";
    // Nothing else sets the checker: the same look needs no new one.
    static const char* current = nullptr;
    // Compares addresses, not characters; a mismatch costs no more than building the checker
    // again.
    if (pattern == current)
        return;
    constraintChecker() = LabSyntaxChecker(pattern, 80, ",/");
    current = pattern;
}

int ConstrLabel::checkSyntax(const String& newText) {
    return constraintChecker().check(newText, ',', true) == 0 ? 1 : refused();
}

float ConstrLabel::minimumWidth() const { return widthOfNn(*this); }

float ConstrLabel::bracketWidth() const {
    GrDevice* d = device();
    // A sixth of the font height: 2 for a height of 12. Without a device or a font the brackets
    // have no width.
    return d && fontColor ? d->fontHeight(fontColor->font) * 0.16666666666666666f : 0;
}

FRectangle ConstrLabel::bracketBox() const {
    const float w = bracketWidth();
    GrDevice* d = device();
    const FRectangle box = boundingBox();
    // Widened by a bracket on each side and by 1 / zoom on the right. A box at x = 10, 40 wide,
    // with w = 2 and zoom 1, becomes x = 8 and width 45.
    return FRectangle(FPoint(box.x() - w, box.y()), box.width + 2 * w + (d ? 1 / d->zoom : 1), box.height);
}

void ConstrLabel::drawCaret(const Color& color) {
    if (!focused || !visible || !device())
        return;
    EditorLabel::drawCaret(color);
    const float w = bracketWidth();
    const FRectangle box = boundingBox();
    const float x = box.x(), y = box.y(), r = box.x() + box.width, b = box.y() + box.height;
    const Pen pen(0, 0, color);
    // Each bracket is one open line from the text's edge outwards, down and back. With the left
    // edge at 10 and w = 2 it runs from x = 10 to 8, down at 8, and back to 10.
    for (const float side : {-1.0f, 1.0f}) {
        const float edge = side < 0 ? x : r;
        const float out = edge + side * w;
        CVList<FPoint> points;
        points.append(new FPoint(edge, y));
        points.append(new FPoint(out, y));
        points.append(new FPoint(out, b));
        points.append(new FPoint(edge, b));
        device()->drawLines(points, pen);
        // The list holds pointers to points made with new, so they must be freed on each pass,
        // after the drawing.
        points.deleteAll();
    }
}

// The brackets reach beyond the text: the whole text draws when they touch
// the area. Not through draw(), which asks this function again.
void ConstrLabel::drawIfIntersects(const FRectangle& area) {
    if (bracketBox().intersects(area))
        EditorLabel::drawIfIntersects(rectangle);
}

void ConstrLabel::invalidate() {
    // The damage must cover the brackets too, or they would stay on the screen when the focus
    // goes.
    if (visible && picture)
        picture->addDamage(bracketBox());
}

int ExtVerifiedLabel::verify(const String& newText) const {
    // With no verifier set, any text is accepted.
    return verifier ? verifier->verifyLabel(type, newText) : 1;
}

int ExtVerifiedLabel::prepareEdit() const { return verifier ? verifier->prepareEdit() : 0; }

// The fact must not be null here, as its type is read at once.
HiddenLabel::HiddenLabel(FIComponent* component, LabelFact* fact) : FILabel(component, fact->type), labelFact(fact) {}

HiddenLabel::HiddenLabel(FIFileInfo* fileInfo, const CompLabel& record, int copy) : FILabel(fileInfo, record, copy) {
    // The loaded component tells its type without a request.
    if (component) {
        if (CompFact* fact = CompKnowledgeDB::findFact(component->type))
            labelFact = fact->labelFacts.find(type);
        return;
    }
    CompLabel_proxy* image = record.proxy();
    if (!image)
        return;
    // Without a loaded component the type comes from the stored record, whose owner must be loaded
    // before its type is read. If a step finds nothing, labelFact is not set, and both setText
    // methods test for that.
    image->guardAccess();
    Component_proxy* owner = image->component.proxy();
    if (!owner)
        return;
    owner->ensureLoaded();
    if (CompFact* fact = CompKnowledgeDB::findFact(owner->type))
        labelFact = fact->labelFacts.find(type);
}

void HiddenLabel::setText(const String& newText) {
    if (newText == value)
        return;
    // The value is stored in any case; what follows concerns only references, which a label
    // without a fact or with name mode 0 does not get here.
    setValue(newText);
    if (!labelFact || labelFact->nameMode == 0)
        return;
    if (blank(newText)) {
        deleteItemRefs(itemRefs);
        return;
    }
    if (!itemRefs.isEmpty()) {
        FICompItemRef* first = itemRefs[0];
        // An unqualified reference still fits the new text and is kept. A qualified one was tied
        // to a particular qualifier, so it is replaced by one with the fact's own scope.
        if (first->qualItem.isNil())
            return;
        delete first;
    }
    referWholeText(this, labelFact);
}

void HiddenLabel::setText(const String& newText, const QualSpec& qualifier) {
    if (newText == value && !itemRefs.isEmpty()) {
        const FICompItemRef* first = itemRefs[0];
        // Proxies are compared, so the qualifier must be the same repository object. The same text
        // under another qualifier goes on and gets a new reference.
        if (first->qualItem.proxy() == qualifier.item.proxy() && first->qualifyingRef == qualifier.qualifyingRef)
            return;
    }
    // The old references go first, so a blank text or a missing fact leaves the label with none.
    deleteItemRefs(itemRefs);
    setValue(newText);
    // Without a fact there is no item type to refer by.
    const ItemFact* first = labelFact ? labelFact->firstItemFact() : nullptr;
    if (!first || blank(newText))
        return;
    qualifier.newItemRef(this, first->type, -1, -1);
}
