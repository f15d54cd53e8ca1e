// `GrSegmentObj`, the base of nodes drawn as a fixed number of straight
// segments computed from the rectangle; a brush fills the whole rectangle.
#pragma once

#include "foundation/CVList.h"
#include "graphics/FLineSegment.h"
#include "graphics/GrCalculateObj.h"

class GrSegmentObj : public GrCalculateObj {
public:
    GrSegmentObj(GrPicture* picture, const FPoint& origin, float width, float height)
        : GrCalculateObj(picture, origin, width, height) {}
    ~GrSegmentObj() override;

    void drawWith(const Pen* withPen, const Brush* withBrush) override;

    // Owned.
    CVList<FLineSegment> segments;
};
