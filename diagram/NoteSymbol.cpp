/*
 * Fits a note around its text with room for the folded corner, and lets a free text take the place
 * of its own frame. The note measures its label on the label's device and hands the size to
 * resizeTo. For the free text, a blank or filled label decides whether the shape is visible, and
 * rect reads that state; contains, borderPoint and center build on rect, so they follow it too.
 */
#include "diagram/NoteSymbol.h"

#include <algorithm>

#include "content/FIConnector.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorLabel.h"
#include "foundation/StringUtilities.h"
#include "foundation/SubString.h"
#include "graphics/FontColor.h"
#include "graphics/GrDevice.h"
#include "graphics/GrNode.h"
#include "graphics/GrSelection.h"
#include "graphics/GrZigZagLine.h"

namespace {

EditorLabel* firstLabel(FIComponent* component) {
    return component->labels.isEmpty() ? nullptr : EditorComponent::drawable(component->labels[0]);
}

} // namespace

const std::type_info& NoteSymbol::typeInfo() const {
    return typeid(NoteSymbol);
}

void* NoteSymbol::castTo(const std::type_info& type) {
    return RTTI::castThrough<NoteSymbol, AutoResizeNode>(this, type);
}

void NoteSymbol::resize(int mode) {
    EditorLabel* t = firstLabel(this);
    GrDevice* d = t ? t->device() : nullptr;
    // Without a device or a font nothing can be measured, and the note keeps its size.
    if (!d || !t->fontColor)
        return;
    const FontSpec& f = t->fontColor->font;
    const float cw = d->maxCharWidth(f);
    const float lh = d->fontHeight(f);
    const FPoint o = origin();
    // The text starts half a character in and half a line down, the same margins that resizeTo
    // gets below.
    t->moveTo(FPoint(o.x + cw / 2, o.y + lh / 2));
    // Mode 2 just puts the text back in its place; the frame is left as it is.
    if (mode == 2)
        return;
    // Only the lines beside the corner need room for it.
    float y = 0, w = 0;
    String text = t->text;
    unsigned start = 0;
    // With a line height of 12 the lines at 0 and 12 are measured; the one at 24 lies below the 20
    // of the corner.
    while (y < cornerHeight && start < text.length()) {
        unsigned end = start;
        while (end < text.length() && text[end] != '\n')
            ++end;
        if (end == text.length() && end == start)
            break;
        w = std::max(w, d->textWidth(SubString(text, Range(static_cast<int>(start), static_cast<int>(end - start))), f));
        y += lh;
        start = end + 1;
    }
    float width = w + cornerWidth;
    if (width < t->rectangle.width)
        width = t->rectangle.width;
    width += cw;
    // An empty text of height 0 gets two line heights, so the note does not shrink to a single
    // line.
    const float height = t->rectangle.height + (t->rectangle.height == 0.0f ? 2 * lh : lh);
    resizeTo(mode, o, width, height, cw / 2, lh / 2);
}

TextNode::TextNode(FIGraph* content, CompFact* fact, GrNode* shape) : EditorNode(content, fact, shape) {
    hLabelPlacement = 4;
    vLabelPlacement = 4;
}

TextNode::TextNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : EditorNode(content, record, copy, fact, shape) {
    hLabelPlacement = 4;
    vLabelPlacement = 4;
}

const std::type_info& TextNode::typeInfo() const {
    return typeid(TextNode);
}

void* TextNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<TextNode, EditorNode>(this, type);
}

EditorLabel* TextNode::textLabel() {
    return firstLabel(this);
}

void TextNode::select() {
    if (selection)
        return;
    EditorComponent::select();
    // The handles go around the label, since the frame is hidden while there is text.
    if (EditorLabel* label = textLabel())
        setSelection(new GrNodeSelection(label, selectionBrush(), 1));
}

void TextNode::show() {
    EGraphNode::show();
    // Run after the base has shown the node, so that the text has the last word on the frame.
    if (!labels.isEmpty())
        labelTextChanged(labels[0]);
}

void TextNode::labelTextChanged(FILabel* label) {
    EditorLabel* shown = drawable(label);
    if (!shown)
        return;
    if (removeWhitespace(shown->text).length() == 0)
        shape->show();
    else
        shape->hide();
}

int TextNode::contains(const FPoint& point) {
    if (!visible)
        return 0;
    FRectangle r = rect();
    // A bare text is hit within a margin of 8 around it, which makes it easier to grab.
    if (!shape->visible)
        r.inflate(8, 8);
    return r.contains(point) ? 1 : 0;
}

FPoint TextNode::borderPoint(const FLineSegment& segment) {
    return rect().borderCrossing(segment);
}

FPoint TextNode::center() {
    return rect().center();
}

FRectangle TextNode::rect() {
    EditorLabel* label = textLabel();
    FRectangle r = shape->visible || !label ? shape->rectangle : label->rectangle;
    // The rectangle grows to take in the ends of visible connectors, so a hit test also covers the
    // gap between the text and a line's end.
    for (int i = connectorsIn.count() - 1; i >= 0; --i) {
        auto* connector = rttiCast<EditorConnector>(connectorsIn[i]);
        if (connector && connector->visible)
            r.extendTo(connector->endPoint());
    }
    for (int i = connectorsOut.count() - 1; i >= 0; --i) {
        auto* connector = rttiCast<EditorConnector>(connectorsOut[i]);
        if (connector && connector->visible)
            r.extendTo(connector->line->points.isEmpty() ? connector->startPoint() : *connector->line->points[0]);
    }
    return r;
}
