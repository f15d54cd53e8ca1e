// `Gr4Segment`, the four edges of its rectangle, each stopping a corner
// radius short of the corners.
#pragma once

#include "graphics/GrSegmentObj.h"

class Gr4Segment : public GrSegmentObj {
public:
    Gr4Segment(GrPicture* picture, const FPoint& origin, float width, float height)
        : GrSegmentObj(picture, origin, width, height) {
        addNew(segments, 4);
        recomputeOutline();
    }

    // Top, right, bottom, left.
    void recomputeOutline() override;

    // A fifth of the smaller side.
    float cornerRadius = 0;

    // The corner radius of a rectangle of that size.
    static float radiusFor(float width, float height);
};
