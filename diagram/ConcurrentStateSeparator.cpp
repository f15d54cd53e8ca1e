/*
 * Keeps a dividing line and the regions beside it in step. Line and regions hold each other in
 * lists, so a link is made or cut on both sides together. `shift` is the main path: it finds the
 * neighbouring regions afresh, resizes them, drags the ends of perpendicular separators along,
 * moves the line itself and then lets the super state merge and split separators.
 * `shiftAttachedEnds` saves the old ends, which `restoreAttachedEnds` can put back.
 */
#include "diagram/ConcurrentStateSeparator.h"

#include "diagram/EncloseNode.h"
#include "diagram/StateRegion.h"

// The direction is fixed here by an exact comparison of x, so two equal points count as vertical.
// `from` must be the upper or left point, since the range tests expect `from()` to be the smaller
// value.
ConcurrentStateSeparator::ConcurrentStateSeparator(GrPicture* picture, const FPoint& from, const FPoint& to)
    : GrZigZagLine(picture), vertical(from.x == to.x ? 1 : 0) {
    appendPoint(from);
    appendPoint(to);
}

ConcurrentStateSeparator::~ConcurrentStateSeparator() {
    clearRegions();
}

void ConcurrentStateSeparator::addRegionBefore(StateRegion* region) {
    regionsBefore.append(region);
    region->separatorsAfter.append(this);
}

void ConcurrentStateSeparator::addRegionAfter(StateRegion* region) {
    regionsAfter.append(region);
    region->separatorsBefore.append(this);
}

void ConcurrentStateSeparator::clearRegions() {
    // The regions drop their pointers to this separator first, while the lists still tell which
    // regions those are.
    for (int i = 0; i < regionsBefore.count(); ++i)
        regionsBefore[i]->separatorsAfter.remove(this);
    for (int i = 0; i < regionsAfter.count(); ++i)
        regionsAfter[i]->separatorsBefore.remove(this);
    regionsBefore.clear();
    regionsAfter.clear();
}

void ConcurrentStateSeparator::findRegions(EncloseNode* owner) {
    clearRegions();
    for (int i = 0; i < owner->regions.count(); ++i) {
        StateRegion* region = owner->regions[i];
        const FRectangle r = region->rect();
        const float middle = vertical ? r.origin.y + r.height / 2 : r.origin.x + r.width / 2;
        // The region's middle along the line must lie within the separator's span, widened by 1 at
        // both ends. This leaves out regions that touch the same coordinate further up or down.
        if (!(from() - 1 < middle && middle < to() + 1))
            continue;
        const float low = vertical ? r.origin.x : r.origin.y;
        const float high = vertical ? r.origin.x + r.width : r.origin.y + r.height;
        if (nearlyEqual(line(), low))
            addRegionAfter(region);
        else if (nearlyEqual(line(), high))
            addRegionBefore(region);
    }
}

void ConcurrentStateSeparator::shift(EncloseNode* owner, float delta) {
    owner->removeSeparator(this);
    // The regions are matched against the line's old position, so this comes before any rectangle
    // changes.
    findRegions(owner);
    // With a vertical line at x 100 and delta 10, a region before it from 0 to 100 grows to width
    // 110. One after it at x 100 with width 80 goes to x 110 with width 70, so its far edge stays.
    for (int i = 0; i < regionsBefore.count(); ++i) {
        FRectangle r = regionsBefore[i]->rect();
        (vertical ? r.width : r.height) += delta;
        regionsBefore[i]->placeAt(r);
    }
    for (int i = 0; i < regionsAfter.count(); ++i) {
        FRectangle r = regionsAfter[i]->rect();
        (vertical ? r.origin.x : r.origin.y) += delta;
        (vertical ? r.width : r.height) -= delta;
        regionsAfter[i]->placeAt(r);
    }
    // Must run before `moveBy`, because the ends are compared with `line()` at its old place.
    shiftAttachedEnds(owner, delta);
    moveBy(vertical ? FPoint(delta, 0) : FPoint(0, delta));
    if (startOnBorder)
        setStart(owner->borderStartPoint(this));
    if (endOnBorder)
        setEnd(owner->borderEndPoint(this));
    ConcurrentStateSeparator* kept = owner->mergeSeparator(this);
    (void)kept;
    owner->splitCrossingSeparators();
}

void ConcurrentStateSeparator::shiftAttachedEnds(EncloseNode* owner, float delta) {
    attached.clear();
    // Strictly inside: on the line and at least 1 from either end.
    auto inside = [this](const FPoint& p) {
        const float across = vertical ? p.x : p.y, along = vertical ? p.y : p.x;
        return nearlyEqual(across, line()) && along >= from() + 1 && along <= to() - 1;
    };
    for (int i = 0; i < owner->stateSeparators.count(); ++i) {
        ConcurrentStateSeparator* other = owner->stateSeparators[i];
        if (other == this || other->vertical == vertical)
            continue;
        const bool startIn = inside(other->start()), endIn = inside(other->end());
        if (!startIn && !endIn)
            continue;
        attached.append(other);
        // Both ends are saved although one moves, so restoring needs no record of which it was.
        other->savedStart = other->start();
        other->savedEnd = other->end();
        const FPoint step = other->vertical ? FPoint(0, delta) : FPoint(delta, 0);
        if (startIn)
            other->setStart(other->start() + step);
        else
            other->setEnd(other->end() + step);
    }
}

void ConcurrentStateSeparator::restoreAttachedEnds() {
    for (int i = 0; i < attached.count(); ++i) {
        attached[i]->setStart(attached[i]->savedStart);
        attached[i]->setEnd(attached[i]->savedEnd);
    }
    attached.clear();
}
