// `GrOverlRectangle`, a box with a second one showing behind it, offset to
// the right and up. Its rectangle is the front box; what it is given to
// take up (`setRectangle`, `moveTo`, `setSize`) is its bounding box.
#pragma once

#include "foundation/CVList.h"
#include "graphics/GrCalculateObj.h"

class GrOverlRectangle : public GrCalculateObj {
public:
    GrOverlRectangle(GrPicture* picture, const FPoint& origin, float width, float height);
    ~GrOverlRectangle() override;

    bool contains(const FPoint& point) const override;
    FRectangle boundingBox() const override;
    FPoint borderCrossing(const FLineSegment& segment) const override;
    void setRectangle(const FRectangle& box) override;
    void drawWith(const Pen* withPen, const Brush* withBrush) override;
    void recomputeOutline() override;

    FRectangle back() const;

    // The part of the back box's outline the front box leaves visible.
    CVList<FPoint> outline;

    static constexpr float offset = 12.0f;
};
