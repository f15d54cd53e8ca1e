// `ConcurrentStateSeparator`, a dashed line between two concurrent regions
// of a super state. Separators are no components: the super state derives
// them from its regions' rectangles, owns and draws them, and never stores
// them. Each has two vertices, the upper or left one first.
#pragma once

#include "foundation/CVList.h"
#include "graphics/GrZigZagLine.h"

class EncloseNode;
class StateRegion;

class ConcurrentStateSeparator : public GrZigZagLine {
public:
    ConcurrentStateSeparator(GrPicture* picture, const FPoint& from, const FPoint& to);
    // Leaves the separator lists of its regions.
    ~ConcurrentStateSeparator() override;

    FPoint start() const { return *points[0]; }
    FPoint end() const { return *points[1]; }
    void setStart(const FPoint& point) { movePoint(points[0], point); }
    void setEnd(const FPoint& point) { movePoint(points[1], point); }
    // x of a vertical, y of a horizontal separator.
    float line() const { return vertical ? start().x : start().y; }
    float from() const { return vertical ? start().y : start().x; }
    float to() const { return vertical ? end().y : end().x; }

    // Moves the separator across its line by delta, the regions on both
    // sides and the ends of perpendicular separators ending on it along.
    void shift(EncloseNode* owner, float delta);
    void shiftAttachedEnds(EncloseNode* owner, float delta);
    void restoreAttachedEnds();
    // The regions of the super state on either side.
    void findRegions(EncloseNode* owner);
    void clearRegions();

    // A region on either side; the region's list takes this separator.
    void addRegionBefore(StateRegion* region);
    void addRegionAfter(StateRegion* region);

    int vertical;
    int startOnBorder = 0;
    int endOnBorder = 0;
    FPoint savedStart;
    FPoint savedEnd;
    // Not owned: left of (vertical) or above (horizontal) the separator.
    CVList<StateRegion> regionsBefore;
    CVList<StateRegion> regionsAfter;
    // Not owned: the perpendicular separators whose end the last move took
    // along.
    CVList<ConcurrentStateSeparator> attached;
};

// Coordinates of regions and separators are equal within one point.
inline bool nearlyEqual(float a, float b) {
    const float d = a - b;
    return d > -1 && d < 1;
}
