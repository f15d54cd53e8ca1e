/*
 * Sets up and moves the lines of a node relative to its anchor. initLine appends the two vertices
 * that layoutLine and shiftLine later index without a check, so a line needs them before either is
 * called.
 */
#include "graphics/GrDirectedNode.h"

#include "graphics/FLine.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrZigZagLine.h"

FPoint GrDirectedNode::borderCrossing(const FLineSegment&) const {
    return rectangle.center();
}

void GrDirectedNode::initLine(GrLabeledLine& line, const FPoint& start, const FPoint& end,
                              float symbolWidth, float symbolLength, Brush* symbolBrush,
                              bool triangle) {
    if (triangle) {
        auto* symbol = new GrTriangle(line.picture, symbolWidth, symbolLength);
        symbol->setPen(pen);
        symbol->setBrush(symbolBrush);
        line.setEndSymbol(symbol);
    }
    line.setPen(pen);
    line.appendPoint(start);
    line.appendPoint(end);
}

void GrDirectedNode::layoutLine(GrLabeledLine& line, FRectangle& area, const FAngle& angle,
                                float distance) {
    const FPoint p = anchor();
    FLine axis(p, 1, 0);
    axis.setAngle(angle);
    // Read before vertex 1 is moved, since its old distance from the anchor has to survive the
    // turn.
    const float length = p.distanceTo(*line.points[1]);
    line.movePoint(line.points[0], axis.pointAtDistance(p, distance));
    line.movePoint(line.points[1], axis.pointAtDistance(p, length));
    if (line.startSymbol)
        area.unite(line.startSymbol->boundingBox());
    if (line.endSymbol)
        area.unite(line.endSymbol->boundingBox());
    area.extendTo(*line.points[1]);
}

void GrDirectedNode::shiftLine(GrLabeledLine& line, const FPoint& offset) {
    line.movePoint(line.points[0], *line.points[0] + offset);
    line.movePoint(line.points[1], *line.points[1] + offset);
}

void GrDirectedNode::moveAnchorTo(const FPoint& point) {
    // Shifts the origin by the gap between the anchor and the point: origin (10, 10), anchor (15,
    // 20) and point (25, 20) give origin (20, 10).
    moveTo(rectangle.origin + point - anchor());
}
