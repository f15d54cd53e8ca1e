// `GrHorLine`, a horizontal bar across the middle of its rectangle, hit
// within a taller band than other nodes so that a flat bar can be picked.
#pragma once

#include "graphics/Gr1Segment.h"

class GrHorLine : public Gr1Segment {
public:
    GrHorLine(GrPicture* picture, const FPoint& origin, float width, float height)
        : Gr1Segment(picture, origin, width, height) {
        recomputeOutline();
    }

    int minHitHeight() const override { return 40; }
    void recomputeOutline() override;
};
