/*
 * Keeps an editable line through a list of points it owns, and a labelled form of it with a text
 * and a symbol at either end. An edit erases the line while the old points still stand, changes
 * them, calls recompute to bring what hangs on the line into step, and then invalidates. Drawing
 * and erasing share one path and differ in the pen's colour. The label is tied to a segment by
 * index, so adding or removing a point may have to shift that index.
 */
#include "graphics/GrZigZagLine.h"

#include "graphics/FLine.h"
#include "graphics/FLineSegment.h"
#include "graphics/GrDevice.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrPicture.h"
#include "graphics/GrSelection.h"
#include "graphics/GrText.h"
#include "graphics/Pen.h"

#include <algorithm>
#include <cfloat>

GrZigZagLine::~GrZigZagLine() {
    // The back pointer is cleared before the delete below, so the selection does not reach into a
    // line half destroyed. The vertex selections are only detached, not deleted.
    if (selection)
        selection->line = nullptr;
    for (int i = vertexSelections.count() - 1; i >= 0; --i)
        vertexSelections[i]->line = nullptr;
    delete selection;
    points.deleteAll();
}

void GrZigZagLine::draw() {
    if (visible && pen && device())
        drawWith(*pen);
}

void GrZigZagLine::erase() {
    if (!visible)
        return;
    // Draws the same points again in the background colour, so it covers the old picture only if
    // called before they change.
    if (pen && device())
        drawWith(Pen(pen->style, pen->width, picture->backgroundColor));
    invalidate();
}

void GrZigZagLine::show() {
    GrObject::show();
    if (selection)
        selection->show();
    for (int i = 0; i < vertexSelections.count(); ++i)
        vertexSelections[i]->show();
}

void GrZigZagLine::hide() {
    GrObject::hide();
    if (selection)
        selection->hide();
    for (int i = 0; i < vertexSelections.count(); ++i)
        vertexSelections[i]->hide();
}

FRectangle GrZigZagLine::boundingBox() const {
    if (points.count() == 0)
        return FRectangle();
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (int i = 0; i < points.count(); ++i) {
        const FPoint& p = *points[i];
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // A straight horizontal or vertical line would give a box without area. A line at y 40 gets
    // 39.5 to 40.5.
    if (maxX - minX < 1) {
        minX -= 0.5f;
        maxX += 0.5f;
    }
    if (maxY - minY < 1) {
        minY -= 0.5f;
        maxY += 0.5f;
    }
    return FRectangle(FPoint(minX, minY), FPoint(maxX, maxY));
}

void GrZigZagLine::movePoint(FPoint* vertex, const FPoint& to) {
    if (*vertex == to)
        return;
    erase();
    *vertex = to;
    recompute();
    invalidate();
}

FPoint* GrZigZagLine::insertPoint(const FPoint& at, int index) {
    erase();
    auto* vertex = new FPoint(at);
    points.insertAt(index, vertex);
    recompute();
    invalidate();
    return vertex;
}

void GrZigZagLine::removePoint(FPoint* vertex) {
    // The markings go first, or recompute below would update one whose vertex is already deleted.
    // Backwards, because removing an element shifts those after it.
    for (int i = vertexSelections.count() - 1; i >= 0; --i) {
        GrVertexSelection* marking = vertexSelections[i];
        if (marking->vertex == vertex) {
            vertexSelections.remove(marking);
            marking->line = nullptr;
            marking->vertex = nullptr;
        }
    }
    erase();
    points.remove(vertex);
    delete vertex;
    recompute();
    invalidate();
}

void GrZigZagLine::recompute() {
    if (selection)
        selection->update();
    for (int i = 0; i < vertexSelections.count(); ++i)
        vertexSelections[i]->update();
}

void GrZigZagLine::drawWith(const Pen& withPen) {
    device()->drawLines(points, withPen);
}

FPoint* GrZigZagLine::vertexNear(const FPoint& point) const {
    // The two end points are left out, so a line of two points has no answer. The squared distance
    // is compared: nearer than 10 units counts, exactly 10 does not.
    for (int i = 1; i < points.count() - 1; ++i) {
        const float dx = points[i]->x - point.x;
        const float dy = points[i]->y - point.y;
        if (dx * dx + dy * dy < 100)
            return points[i];
    }
    return nullptr;
}

int GrZigZagLine::segmentAt(const FPoint& point) const {
    // The first segment nearer than 10 units wins, even if a later one is closer.
    for (int i = 0; i + 1 < points.count(); ++i)
        if (FLineSegment(*points[i], *points[i + 1]).distanceTo(point) < 10)
            return i;
    return -1;
}

FPoint* GrZigZagLine::insertPointAfter(const FPoint& at, FPoint* vertex) {
    // Without a vertex the point goes to the front of the line.
    return insertPoint(at, vertex ? points.indexOf(vertex) + 1 : 0);
}

void GrZigZagLine::moveBy(const FPoint& offset) {
    if (offset == FPoint(0, 0))
        return;
    // One erase and one recompute serve the whole move, where movePoint would repeat both for each
    // point.
    erase();
    for (int i = 0; i < points.count(); ++i)
        *points[i] = *points[i] + offset;
    recompute();
    invalidate();
}

GrLabeledLine::~GrLabeledLine() {
    delete startSymbol;
    delete label;
    delete endSymbol;
}

void GrLabeledLine::relayout() {
    if (!label)
        return;
    // Before placing, since placeLabel reads the label's size.
    label->relayout();
    placeLabel();
}

void GrLabeledLine::show() {
    GrZigZagLine::show();
    showEach({label, startSymbol, endSymbol});
}

void GrLabeledLine::hide() {
    GrZigZagLine::hide();
    hideEach({label, startSymbol, endSymbol});
}

void GrLabeledLine::showEach(std::initializer_list<GrObject*> objects) {
    for (GrObject* object : objects)
        if (object)
            object->show();
}

void GrLabeledLine::hideEach(std::initializer_list<GrObject*> objects) {
    for (GrObject* object : objects)
        if (object)
            object->hide();
}

FPoint* GrLabeledLine::insertPoint(const FPoint& at, int index) {
    FPoint* vertex = GrZigZagLine::insertPoint(at, index);
    // Points from `index` on have moved up by one, and the label's segment with them: a label on
    // segment 2 goes to 3 after an insertion at 1. An insertion at 3 splits segment 2 and the
    // label stays on its first half.
    if (label && labelSegment >= index)
        setLabelSegment(labelSegment + 1);
    return vertex;
}

void GrLabeledLine::removePoint(FPoint* vertex) {
    // Asked while the vertex is still in the list and alive; the base call at the end deletes it.
    const int k = segmentAt(*vertex);
    if (k < labelSegment)
        setLabelSegment(labelSegment - 1);
    // Else a label on the last segment would lie beyond the line.
    const int lastSegment = points.count() - 3;
    if (labelSegment > lastSegment)
        labelSegment = std::max(0, lastSegment);
    GrZigZagLine::removePoint(vertex);
}

void GrLabeledLine::recompute() {
    GrZigZagLine::recompute();
    const int n = points.count();
    if (n < 2)
        return;
    placeLabel();
    if (startSymbol)
        startSymbol->alignTo(*points[0], *points[1]);
    if (endSymbol)
        endSymbol->alignTo(*points[n - 1], *points[n - 2]);
}

void GrLabeledLine::setLabelSegment(int segment) {
    // A line of n points has segments 0 to n - 2. Anything outside is ignored, as is any change on
    // a line with a single segment.
    if (points.count() <= 2 || segment == labelSegment || segment < 0 || segment > points.count() - 2)
        return;
    labelSegment = segment;
    placeLabel();
}

void GrLabeledLine::setLabel(GrText* text) {
    label = text;
    if (points.count() > 1)
        placeLabel();
}

void GrLabeledLine::setStartSymbol(GrLineSymbol* symbol) {
    startSymbol = symbol;
    if (points.count() < 2)
        return;
    if (symbol)
        symbol->alignTo(*points[0], *points[1]);
    // Placed again because the symbol's length shortens the first segment, on which the label may
    // sit.
    placeLabel();
}

void GrLabeledLine::setEndSymbol(GrLineSymbol* symbol) {
    endSymbol = symbol;
    const int n = points.count();
    if (n < 2)
        return;
    if (symbol)
        symbol->alignTo(*points[n - 1], *points[n - 2]);
    placeLabel();
}

// Takes the label's segment, shortens it by the symbol at a line end, and places the label against
// what is left. Both points of the segment must exist, so labelSegment has to be kept within the
// line.
void GrLabeledLine::placeLabel() {
    if (!label || points.count() < 2)
        return;
    const int i = labelSegment;
    FPoint a = *points[i];
    FPoint b = *points[i + 1];
    if (i == 0 && startSymbol)
        a = FLine(a, b).pointAtDistance(a, startSymbol->length);
    if (i + 2 == points.count() && endSymbol)
        b = FLine(b, a).pointAtDistance(b, endSymbol->length);
    const FRectangle box = label->boundingBox();
    const float w = box.width;
    const float h = box.height;
    const float m = (a.x + b.x) / 2;
    // For ends at x 0 and 100 and a label 30 wide, the middle is 50: alignment 1 gives 35, 2 gives
    // 58, and any other value 12, which leaves 8 units between label and middle.
    const float x = label->hAlign == 1 ? m - w / 2 : label->hAlign == 2 ? m + 8 : m - w - 8;
    const float y = label->vAlign == 1 ? (a.y + b.y) / 2 - h / 2 : label->vAlign == 2 ? b.y - h - 2 : a.y + 2;
    label->moveTo(FPoint(x, y));
}
