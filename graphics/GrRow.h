// `GrRow`, children spaced evenly from left to right and centred
// vertically, with half a gap before the first and after the last.
#pragma once

#include "graphics/GrComposite.h"

class GrRow : public GrComposite {
public:
    using GrComposite::GrComposite;

    // Lays the children out, as children may have changed since.
    void show() override;
    // Its own rectangle, without the minimum hit size.
    bool contains(const FPoint& point) const override;
    FPoint borderCrossing(const FLineSegment& segment) const override;
    // Lays the children out even when the rectangle is unchanged.
    void setRectangle(const FRectangle& newRectangle) override;

private:
    void layout();
};
