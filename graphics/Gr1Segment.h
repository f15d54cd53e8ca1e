// `Gr1Segment`, a bar of one segment. A connector that starts anywhere
// along the bar ends where it starts.
#pragma once

#include "graphics/GrSegmentObj.h"

class Gr1Segment : public GrSegmentObj {
public:
    Gr1Segment(GrPicture* picture, const FPoint& origin, float width, float height)
        : GrSegmentObj(picture, origin, width, height) {
        addNew(segments, 1);
    }

    FPoint borderCrossing(const FLineSegment& segment) const override;
};
