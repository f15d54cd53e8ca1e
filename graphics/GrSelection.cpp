/*
 * Marks nodes, lines and single vertices with small square handles. The base class draws, erases
 * and hit-tests the handles it holds; the derived classes settle their number and position in
 * `placeHandles`. `update` brings them to the marked object's present place. A selection enters
 * itself in its node or line when built and takes itself out when destroyed, unless its pointer
 * back has been cleared.
 */
#include "graphics/GrSelection.h"

#include "graphics/Brush.h"
#include "graphics/FLine.h"
#include "graphics/GrDevice.h"
#include "graphics/GrPicture.h"
#include "graphics/GrPositional.h"
#include "graphics/GrZigZagLine.h"

#include <algorithm>

namespace {
const float handleSize = 5;
}

GrSelection::GrSelection(GrPicture* picture, Brush* brush) : GrObject(picture), brush(brush) {}

GrSelection::~GrSelection() {
    handles.deleteAll();
}

void GrSelection::draw() {
    if (visible && brush && device())
        device()->fillRectangles(handles, *brush);
}

void GrSelection::erase() {
    if (!visible)
        return;
    // Painted over in the background colour; the invalidation below then has whatever lay under
    // the handles repainted.
    if (device())
        device()->fillRectangles(handles, Brush(0, picture->backgroundColor));
    invalidate();
}

void GrSelection::invalidate() {
    // Without handles the bounding box is only a default rectangle, which marks no real area.
    if (handles.count() > 0)
        GrObject::invalidate();
}

bool GrSelection::contains(const FPoint& point) const {
    return handleAt(point) >= 0;
}

FRectangle GrSelection::boundingBox() const {
    if (handles.count() == 0)
        return FRectangle();
    FRectangle box = *handles[0];
    for (int i = 1; i < handles.count(); ++i)
        box.unite(*handles[i]);
    return box;
}

void GrSelection::update() {
    // Erasing needs the old handle positions, so it comes before the placing; the invalidation
    // after it covers the new ones.
    erase();
    placeHandles();
    invalidate();
}

int GrSelection::handleAt(const FPoint& point) const {
    // Where handles overlap, the first in the list wins.
    for (int i = 0; i < handles.count(); ++i)
        if (handles[i]->contains(point))
            return i;
    return -1;
}

void GrSelection::addHandles(int n) {
    for (int i = 0; i < n; ++i)
        addHandle(new FRectangle(FPoint(0, 0), handleSize, handleSize));
}

GrNodeSelection::GrNodeSelection(GrPositional* node, Brush* brush, int eight)
    : GrSelection(node->picture, brush), node(node) {
    // The handles must exist before they are placed, since `placeAround` only positions those in
    // the list.
    addHandles(eight ? 8 : 4);
    node->selection = this;
    placeHandles();
    if (node->visible)
        show();
}

GrNodeSelection::~GrNodeSelection() {
    if (node)
        node->selection = nullptr;
}

namespace {
// Corners just outside the box, then the middles of the sides.
void placeAround(CVList<FRectangle>& handles, const FRectangle& box) {
    // Leaves one unit free between handle and box: for a box starting at x = 100 the left handles
    // cover 94 to 99.
    const float x0 = box.x() - handleSize - 1;
    const float x1 = box.x() + box.width + 2;
    const float y0 = box.y() - handleSize - 1;
    const float y1 = box.y() + box.height + 2;
    const FPoint origins[] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1},
                              {x0, (y0 + y1) / 2}, {x1, (y0 + y1) / 2}, {(x0 + x1) / 2, y0}, {(x0 + x1) / 2, y1}};
    // A list of four gets the corners only; eight also gets the side middles.
    for (int i = 0; i < handles.count() && i < 8; ++i)
        handles[i]->origin = origins[i];
}
}  // namespace

void GrNodeSelection::placeHandles() {
    if (node)
        placeAround(handles, node->boundingBox());
}

GrLineSelection::GrLineSelection(GrZigZagLine* line, Brush* brush) : GrSelection(line->picture, brush), line(line) {
    line->selection = this;
    placeHandles();
    if (line->visible)
        show();
}

GrLineSelection::~GrLineSelection() {
    if (line)
        line->selection = nullptr;
}

void GrLineSelection::placeHandles() {
    if (!line)
        return;
    const CVList<FPoint>& points = line->points;
    const int segments = std::max(0, points.count() - 1);
    // Handles are reused while the number of segments stays the same; a line of three points has
    // two segments and so eight handles.
    if (handles.count() != 4 * segments)
        rebuildHandles();
    const FPoint half(handleSize / 2, handleSize / 2);
    int h = 0;
    for (int i = 1; i < points.count(); ++i) {
        const FPoint& from = *points[i - 1];
        const FPoint& to = *points[i];
        const FLine along(from, to);
        // Each segment gets a pair of handles near either end, 20 along from it and 5 to each side
        // of the line.
        const FPoint a = along.pointAtDistance(from, 20);
        const FPoint b = along.pointAtDistance(to, -20);
        for (const FPoint& centre : {along.offsetPerpendicular(a, 5), along.offsetPerpendicular(a, -5),
                                     along.offsetPerpendicular(b, 5), along.offsetPerpendicular(b, -5)})
            handles[h++]->origin = centre - half;
    }
}

void GrLineSelection::rebuildHandles() {
    clearHandles();
    if (line)
        addHandles(4 * std::max(0, line->points.count() - 1));
}

GrVertexSelection::GrVertexSelection(GrZigZagLine* line, FPoint* vertex, Brush* brush)
    : GrSelection(line->picture, brush), line(line), vertex(vertex) {
    // A line lists its vertex selections, so several vertices can be marked at once.
    line->vertexSelections.append(this);
    addHandles(4);
    placeHandles();
    if (line->visible)
        show();
}

GrVertexSelection::~GrVertexSelection() {
    if (line)
        line->vertexSelections.remove(this);
}

void GrVertexSelection::placeHandles() {
    // The vertex is treated as a box of 8 x 8 around it: at x = 50 the box runs from 46 to 54, and
    // the handles start at 40 and 56.
    if (line && vertex)
        placeAround(handles, FRectangle(FPoint(vertex->x - 4, vertex->y - 4), 8, 8));
}
