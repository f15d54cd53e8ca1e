// `Gr2Segment`, the top and bottom edges of its rectangle.
#pragma once

#include "graphics/GrSegmentObj.h"

class Gr2Segment : public GrSegmentObj {
public:
    Gr2Segment(GrPicture* picture, const FPoint& origin, float width, float height)
        : GrSegmentObj(picture, origin, width, height) {
        addNew(segments, 2);
        recomputeOutline();
    }

    void recomputeOutline() override;
};
