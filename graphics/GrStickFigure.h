// `GrStickFigure`, the actor: a round head above a body, arms and legs.
// Hit and border tests are those of its rectangle.
#pragma once

#include "foundation/CVList.h"
#include "graphics/FLineSegment.h"
#include "graphics/GrCalculateObj.h"

class GrStickFigure : public GrCalculateObj {
public:
    GrStickFigure(GrPicture* picture, const FPoint& origin, float width, float height);
    ~GrStickFigure() override;

    // Only the head is filled.
    void drawWith(const Pen* withPen, const Brush* withBrush) override;
    void recomputeOutline() override;

    FRectangle head;
    // Body, arms, left leg, right leg.
    CVList<FLineSegment> segments;
};
