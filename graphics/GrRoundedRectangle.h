// `GrRoundedRectangle`, the four shortened edges joined by quarter arcs.
// Border points that fall into a rounded-off corner are moved to the end of
// the nearer edge.
#pragma once

#include "graphics/Gr4Segment.h"

class GrRoundedRectangle : public Gr4Segment {
public:
    using Gr4Segment::Gr4Segment;

    bool contains(const FPoint& point) const override;
    FPoint borderPoint(const FLineSegment& segment) const override;
    FPoint borderCrossing(const FLineSegment& segment) const override;
    // A brush fills the square corners too.
    void drawWith(const Pen* withPen, const Brush* withBrush) override;

    // The point itself when inside, else an edge end for a point in a
    // corner square beside the arc.
    FPoint snapToCorner(const FPoint& point) const;

    // Whether the rectangle with its corners rounded off by the radius
    // holds the point; the shape's own test, for areas that are no shape.
    static bool roundedContains(const FRectangle& rectangle, float radius, const FPoint& point);
};
