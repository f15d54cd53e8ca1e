// `GrBentRectangle`, a sheet whose top right corner is folded over.
#pragma once

#include "foundation/CVList.h"
#include "graphics/GrCalculateObj.h"

class GrBentRectangle : public GrCalculateObj {
public:
    GrBentRectangle(GrPicture* picture, const FPoint& origin, float width, float height);
    ~GrBentRectangle() override;

    bool contains(const FPoint& point) const override;
    FPoint borderCrossing(const FLineSegment& segment) const override;
    void drawWith(const Pen* withPen, const Brush* withBrush) override;
    void recomputeOutline() override;

    // One polyline for outline and fold: P0, P1 (the cut), P2, P3, the
    // rectangle's own origin, P0 again, P6, P1 again. The repeats are the
    // same point objects; the origin is not owned.
    CVList<FPoint> outline;
    float bendWidth = 20.0f;
    float bendHeight = 20.0f;

private:
    // The cut corner's outline, P0 around to the origin.
    FLineSegment edge(int index) const;
};
