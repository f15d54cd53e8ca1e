/*
 * Ends a connector at its own start when that is in the bar's range or nothing crosses, otherwise
 * at the crossing.
 */
#include "graphics/Gr1Segment.h"

FPoint Gr1Segment::borderCrossing(const FLineSegment& segment) const {
    const FLineSegment& bar = *segments.first();
    if (bar.inRange(segment.start))
        return segment.start;
    const FPoint crossing = bar.intersect(segment);
    return crossing != FPoint::noPoint ? crossing : segment.start;
}
