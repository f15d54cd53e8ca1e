// `GrDirectedNode`, a node that points in a direction and turns about an
// anchor point; it lays out the labelled lines it is drawn with.
#pragma once

#include "graphics/FAngle.h"
#include "graphics/GrNode.h"

class GrLabeledLine;

class GrDirectedNode : public GrNode {
public:
    using GrNode::GrNode;

    // The centre, whatever the segment.
    FPoint borderCrossing(const FLineSegment& segment) const override;
    // The anchor lands on the point, and the node points at the angle.
    virtual void setDirection(const FPoint& point, const FAngle& angle) = 0;
    virtual FPoint anchor() const = 0;

    // Gives the line the node's pen and the vertices start and end; with
    // `triangle`, also an end triangle of the node's pen and `symbolBrush`.
    void initLine(GrLabeledLine& line, const FPoint& start, const FPoint& end, float symbolWidth,
                  float symbolLength, Brush* symbolBrush, bool triangle);
    // Turns the line's first two vertices to the angle about the anchor:
    // the first at `distance` from it, the second as far as before. `area`
    // grows by the end symbols and the second vertex.
    void layoutLine(GrLabeledLine& line, FRectangle& area, const FAngle& angle, float distance);
    // Moves the line's first two vertices.
    void shiftLine(GrLabeledLine& line, const FPoint& offset);
    void moveAnchorTo(const FPoint& point);

    FAngle direction;
};
