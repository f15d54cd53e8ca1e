// `GrRectHorLine`, a box with a line across it near the top. The line is
// not clipped to the box: a box lower than the offset has it below.
#pragma once

#include "graphics/GrRectangle.h"

class GrRectHorLine : public GrRectangle {
public:
    using GrRectangle::GrRectangle;

    void drawWith(const Pen* withPen, const Brush* withBrush) override;

    float lineOffset = 10.0f;
};
