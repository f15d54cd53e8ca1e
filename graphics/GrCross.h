// `GrCross`, the two diagonals of the rectangle. Lines only: a brush has
// nothing to fill.
#pragma once

#include "foundation/CVList.h"
#include "graphics/FLineSegment.h"
#include "graphics/GrCalculateObj.h"

class GrCross : public GrCalculateObj {
public:
    GrCross(GrPicture* picture, const FPoint& origin, float width, float height);
    ~GrCross() override;

    void drawWith(const Pen* withPen, const Brush* withBrush) override;
    void recomputeOutline() override;

    // Top left to bottom right, bottom left to top right.
    CVList<FLineSegment> segments;
};
