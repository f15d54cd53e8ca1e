// `GrVerLine`, a vertical bar down the middle of its rectangle.
#pragma once

#include "graphics/Gr1Segment.h"

class GrVerLine : public Gr1Segment {
public:
    GrVerLine(GrPicture* picture, const FPoint& origin, float width, float height)
        : Gr1Segment(picture, origin, width, height) {
        recomputeOutline();
    }

    void recomputeOutline() override;
};
