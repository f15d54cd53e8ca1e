// `GrLoop`, the line from a node back to the same node: a smooth curve
// around the chord from its first to its last vertex, which is what it is
// hit on. It offers no vertex to drag.
#pragma once

#include "graphics/GrZigZagLine.h"

class GrLoop : public GrLabeledLine {
public:
    using GrLabeledLine::GrLabeledLine;
    ~GrLoop() override;

    // Around the loop points; empty unless there are all four.
    FRectangle boundingBox() const override;
    // Makes the loop points anew; a line without vertices has none.
    void recompute() override;
    // The curve through the loop points; the vertices are not drawn.
    void drawWith(const Pen& withPen) override;
    FPoint* vertexNear(const FPoint&) const override { return nullptr; }
    // 0 within the half-width of the chord, else -1.
    int segmentAt(const FPoint& point) const override;

    // Owned: beside the first vertex, beside the last, across from it,
    // across from the first.
    CVList<FPoint> loopPoints;
};
