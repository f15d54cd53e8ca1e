// `GrDiamond`, the rhombus through the midpoints of the rectangle's sides.
#pragma once

#include "foundation/CVList.h"
#include "graphics/GrCalculateObj.h"

class GrDiamond : public GrCalculateObj {
public:
    GrDiamond(GrPicture* picture, const FPoint& origin, float width, float height);
    ~GrDiamond() override;

    bool contains(const FPoint& point) const override;
    FPoint borderCrossing(const FLineSegment& segment) const override;
    void drawWith(const Pen* withPen, const Brush* withBrush) override;
    void recomputeOutline() override;

    // Bottom, left, top, right, and the bottom point again (the same object)
    // to close the figure.
    CVList<FPoint> outline;
};
