/*
 * Keeps the concurrent regions of a super state tiling its body while they are added, resized,
 * deleted and restored. A region and the separators on its sides list each other, and
 * findSeparators rebuilds these links from the geometry before they are used. Showing a new region
 * splits the one under it; hiding a region removes one separator and lets the regions across it
 * grow, and the region remembers both so that a later show can reverse the step. Resizing works
 * through the separators, and the three bounds methods tell how far the sides may go.
 */
#include "diagram/StateRegion.h"

#include <cmath>

#include "diagram/CompCollection.h"
#include "diagram/ConcurrentStateSeparator.h"
#include "diagram/EditorLabel.h"
#include "diagram/EncloseNode.h"
#include "graphics/GrNode.h"

namespace {

float right(const FRectangle& r) { return r.origin.x + r.width; }
float bottom(const FRectangle& r) { return r.origin.y + r.height; }

} // namespace

StateRegion::StateRegion(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner,
                         const FPoint& point)
    : EditorCoNode(content, fact, shape, owner), madeInteractively(1) {
    // The zero width marks a region not yet placed: moveTo works only while it lasts, and show
    // takes it as the sign to split.
    shape->setRectangle(FRectangle(point, 0, 0));
}

StateRegion::StateRegion(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape)
    : EditorCoNode(content, record, copy, fact, shape), asLoaded(1) {}

StateRegion::~StateRegion() {
    // The links are two-way: a separator before this region holds it in its regionsAfter. Both
    // ends are cut together, so no separator keeps a pointer to a deleted region.
    while (!separatorsBefore.isEmpty())
        separatorsBefore[0]->regionsAfter.remove(this), separatorsBefore.removeAt(0);
    while (!separatorsAfter.isEmpty())
        separatorsAfter[0]->regionsBefore.remove(this), separatorsAfter.removeAt(0);
    if (EncloseNode* owner = encloser()) {
        // The regions still listed may remember this one as having grown over them or been covered
        // by them, so it leaves their coveringRegions too.
        owner->regions.remove(this);
        for (int i = 0; i < owner->regions.count(); ++i)
            owner->regions[i]->coveringRegions.remove(this);
    }
    delete removedSeparator;
}

const std::type_info& StateRegion::typeInfo() const {
    return typeid(StateRegion);
}

void* StateRegion::castTo(const std::type_info& type) {
    return RTTI::castThrough<StateRegion, EditorCoNode>(this, type);
}

// Null without an owner or when the owner is of another class; callers must test it.
EncloseNode* StateRegion::encloser() {
    return from ? rttiCast<EncloseNode>(EditorComponent::of(from)) : nullptr;
}

void StateRegion::forgetSeparator(ConcurrentStateSeparator* separator) {
    separatorsBefore.remove(separator);
    separatorsAfter.remove(separator);
}

void StateRegion::recordBorderFlags(const FRectangle& body) {
    const FRectangle r = rect();
    onLeftBorder = nearlyEqual(r.origin.x, body.origin.x);
    onRightBorder = nearlyEqual(right(r), right(body));
    onTopBorder = nearlyEqual(r.origin.y, body.origin.y);
    onBottomBorder = nearlyEqual(bottom(r), bottom(body));
}

// Drops the old links, then picks the separators that lie on a side of this region and has each
// find its regions anew. Without a super state the lists stay empty.
void StateRegion::findSeparators() {
    while (!separatorsBefore.isEmpty())
        separatorsBefore[0]->regionsAfter.remove(this), separatorsBefore.removeAt(0);
    while (!separatorsAfter.isEmpty())
        separatorsAfter[0]->regionsBefore.remove(this), separatorsAfter.removeAt(0);
    EncloseNode* owner = encloser();
    if (!owner)
        return;
    const FRectangle r = rect();
    CVList<ConcurrentStateSeparator> found;
    for (int i = 0; i < owner->stateSeparators.count(); ++i) {
        ConcurrentStateSeparator* s = owner->stateSeparators[i];
        const float middle = s->vertical ? r.origin.y + r.height / 2 : r.origin.x + r.width / 2;
        // The separator must pass the middle of the region, with one unit of slack. A vertical one
        // from y = 40 to 160 passes a region from 50 to 150, whose middle is 100; one that ends at
        // 90 does not.
        if (!(s->from() - 1 < middle && middle < s->to() + 1))
            continue;
        const float low = s->vertical ? r.origin.x : r.origin.y;
        const float high = s->vertical ? right(r) : bottom(r);
        if (nearlyEqual(s->line(), low) || nearlyEqual(s->line(), high))
            found.append(s);
    }
    for (int i = 0; i < found.count(); ++i)
        found[i]->findRegions(owner);
}

void StateRegion::growOver(StateRegion* other) {
    FRectangle own = rect();
    const FRectangle theirs = other->rect();
    // The regions lie side by side when this one starts further left or ends further right than
    // the other. Own 0..50 and other 50..100 give 0..100 along x; an own span within the other's x
    // span means they are stacked, and the height grows instead.
    const bool alongX = (theirs.origin.x > own.origin.x && !nearlyEqual(theirs.origin.x, own.origin.x)) ||
                        (right(own) > right(theirs) && !nearlyEqual(right(own), right(theirs)));
    if (alongX) {
        const float l = std::trunc(std::min(own.origin.x, theirs.origin.x));
        const float r = std::trunc(std::max(right(own), right(theirs)));
        own.origin.x = l;
        own.width = r - l;
    } else {
        const float t = std::trunc(std::min(own.origin.y, theirs.origin.y));
        const float b = std::trunc(std::max(bottom(own), bottom(theirs)));
        own.origin.y = t;
        own.height = b - t;
    }
    placeAt(own);
}

void StateRegion::show() {
    EGraphNode::show();
    EncloseNode* owner = encloser();
    if (!owner)
        return;
    // Only a region made interactively splits: a stored region of width 0
    // is shown as the repository holds it.
    if (rect().width == 0 && madeInteractively) {
        split();
        return;
    }
    // Must be read before the append, after which the list is never empty.
    const bool hadRegions = !owner->regions.isEmpty();
    if (!owner->regions.contains(this))
        owner->regions.append(this);
    restore(hadRegions);
}

void StateRegion::split() {
    EncloseNode* owner = encloser();
    // Read before placeAt below moves the region away from the point.
    const FPoint point = origin();
    StateRegion* old = owner->regionAt(point);
    // The first split of an empty super state: one region over the whole body is made to stand for
    // the undivided state, and then it is split like any other.
    if (!old) {
        const FRectangle body = owner->bodyRect();
        CompCollection* made = collection();
        FIConnectedNode* whole = made ? made->createConnectedNode("state_region", body.origin, owner) : nullptr;
        old = whole ? rttiCast<StateRegion>(whole) : nullptr;
        if (!old)
            return;
        // Past StateRegion::show, which would try to split a new region of width 0.
        old->EGraphNode::show();
        owner->regions.append(old);
        old->placeAt(body);
    }
    const FRectangle area = old->rect();
    const bool alongX = owner->splitsVertically();
    FRectangle first = area, second = area;
    FPoint from, to;
    // With an area from x = 0 to 100 and the point at 30, the parts are 0..30 and 30..100 and the
    // separator runs from top to bottom at 30.
    if (alongX) {
        first.width = point.x - area.origin.x;
        second.origin.x = point.x;
        second.width = right(area) - point.x;
        from = FPoint(point.x, area.origin.y);
        to = FPoint(point.x, bottom(area));
    } else {
        first.height = point.y - area.origin.y;
        second.origin.y = point.y;
        second.height = bottom(area) - point.y;
        from = FPoint(area.origin.x, point.y);
        to = FPoint(right(area), point.y);
    }
    // The new region takes the smaller part: at 30 of 100 the first, 0..30, while the old region
    // keeps 30..100. Exactly in the middle it takes the second.
    firstPart = alongX ? point.x < area.origin.x + area.width / 2 : point.y < area.origin.y + area.height / 2;
    placeAt(firstPart ? first : second);
    old->placeAt(firstPart ? second : first);
    owner->addSeparator(from, to);
    owner->regions.append(this);
    owner->splitCrossingSeparators();
}

void StateRegion::restore(bool hadRegions) {
    EncloseNode* owner = encloser();
    // With no other region shown there is nothing that grew over this one's place, so the
    // separator stays kept.
    if (!removedSeparator || !hadRegions)
        return;
    ConcurrentStateSeparator* back = removedSeparator;
    // Ownership goes back to the super state here; a pointer left in the field would be deleted
    // again by the destructor.
    removedSeparator = nullptr;
    back->show();
    // Merging may answer with another separator than the one passed in, so the ends are restored
    // on the result.
    owner->mergeSeparator(back)->restoreAttachedEnds();
    owner->splitCrossingSeparators();
    const FRectangle own = rect();
    for (int i = 0; i < coveringRegions.count(); ++i) {
        StateRegion* cover = coveringRegions[i];
        FRectangle c = cover->rect();
        // Finds the axis along which the cover had grown. A cover at y 0..100 over an own area of
        // 0..40 is stacked: the tops agree, so its top moves to 40 and its height becomes 60. With
        // an own area of 60..100 only the height shrinks, leaving 0..60.
        const bool stacked = (own.origin.y > c.origin.y && !nearlyEqual(own.origin.y, c.origin.y)) ||
                             (bottom(own) < bottom(c) && !nearlyEqual(bottom(own), bottom(c)));
        if (stacked) {
            if (nearlyEqual(own.origin.y, c.origin.y))
                c.origin.y = bottom(own);
            c.height -= own.height;
        } else {
            if (nearlyEqual(own.origin.x, c.origin.x))
                c.origin.x = right(own);
            c.width -= own.width;
        }
        cover->placeAt(c);
    }
    coveringRegions.clear();
}

void StateRegion::hide() {
    // The links must be fresh while the region is still in the super state's list; the choice of
    // separator below counts them.
    findSeparators();
    EGraphNode::hide();
    EncloseNode* owner = encloser();
    if (!owner)
        return;
    owner->regions.remove(this);
    if (owner->regions.isEmpty())
        return;
    ConcurrentStateSeparator* a = nullptr;
    ConcurrentStateSeparator* b = nullptr;
    // A separator can go only if this region is alone on its side of it, since otherwise another
    // region would lose its edge. With A on the left and B above C on the right, deleting B cannot
    // take the vertical separator, which also bounds C, but it can take the one between B and C.
    for (int i = 0; i < separatorsAfter.count(); ++i)
        if (separatorsAfter[i]->regionsBefore.count() == 1)
            a = separatorsAfter[i];
    for (int i = 0; i < separatorsBefore.count(); ++i)
        if (separatorsBefore[i]->regionsAfter.count() == 1)
            b = separatorsBefore[i];
    // The separator before the region is preferred. The one after it wins if it is the only
    // candidate, or if the region was split off as the first part, so that the space goes back
    // across the side it was cut from.
    const bool useA = a && (!b || (madeInteractively && firstPart));
    ConcurrentStateSeparator* chosen = useA ? a : b;
    if (!chosen)
        return;
    const FRectangle own = rect();
    CVList<StateRegion> growing = useA ? chosen->regionsAfter : chosen->regionsBefore;
    for (int i = 0; i < growing.count(); ++i) {
        growing[i]->growOver(this);
        // Remembered so that restore can take the same area back from the same regions.
        coveringRegions.append(growing[i]);
    }
    owner->removeSeparator(chosen);
    chosen->hide();
    // Connector ends on the separator move to the far side of the vanished region. A region 0..30
    // with its separator at 30 sends them by -30 to 0; a region 30..100 with its separator at 30
    // sends them by +70 to 100.
    const float extent = chosen->vertical ? own.width : own.height;
    chosen->shiftAttachedEnds(owner, useA ? -extent : extent);
    chosen->clearRegions();
    // From here this region owns the separator, until restore hands it back or the destructor
    // deletes it.
    removedSeparator = chosen;
}

int StateRegion::contains(const FPoint& point) {
    FIComponent* part = labelOwner();
    if (!part->labels.isEmpty())
        if (EditorLabel* label = drawable(part->labels[0]))
            if (label->contains(point))
                return 1;
    // Apart from the label, only a frame 6 units wide counts as a hit, which leaves the inside to
    // what is drawn there. In a region of 100 by 80 at the origin, (3, 40) hits and (50, 40) does
    // not.
    if (!shape->contains(point))
        return 0;
    FRectangle inner = rect();
    inner.origin = inner.origin + FPoint(6, 6);
    inner.width -= 12;
    inner.height -= 12;
    return inner.contains(point) ? 0 : 1;
}

int StateRegion::containsInside(const FPoint& point) {
    return shape->contains(point) ? 1 : 0;
}

void StateRegion::moveTo(const FPoint& point) {
    // A region follows the pointer only until it is shown.
    if (rect().width != 0)
        return;
    FPoint p = point;
    if (EncloseNode* owner = encloser())
        owner->acceptsPoint(p);
    EditorCoNode::moveTo(p);
}

void StateRegion::setRect(const FRectangle& rectangle) {
    EncloseNode* owner = encloser();
    // A loaded region takes the rectangle as it is; any other turns the change of each side into a
    // shift of the separator there.
    if (asLoaded || !owner) {
        EditorCoNode::setRect(rectangle);
        return;
    }
    const FRectangle r = rect();
    const float dl = rectangle.origin.x - r.origin.x, dr = right(rectangle) - right(r);
    const float dt = rectangle.origin.y - r.origin.y, db = bottom(rectangle) - bottom(r);
    findSeparators();
    recordBorderFlags(owner->bodyRect());
    auto first = [](CVList<ConcurrentStateSeparator>& list, int vertical) -> ConcurrentStateSeparator* {
        for (int i = 0; i < list.count(); ++i)
            if (list[i]->vertical == vertical)
                return list[i];
        return nullptr;
    };
    struct Side {
        float change;
        int onBorder;
        CVList<ConcurrentStateSeparator>* list;
        int vertical;
    } sides[4] = {{dl, onLeftBorder, &separatorsBefore, 1},
                  {dr, onRightBorder, &separatorsAfter, 1},
                  {dt, onTopBorder, &separatorsBefore, 0},
                  {db, onBottomBorder, &separatorsAfter, 0}};
    // A side on the border of the body does not move. Going from 0..100 to 0..120 gives dr = 20,
    // which shifts the first vertical separator on the right by 20, provided that side is not on
    // the border.
    for (const Side& side : sides)
        if (side.change != 0 && !side.onBorder)
            if (ConcurrentStateSeparator* s = first(*side.list, side.vertical))
                s->shift(owner, side.change);
}

FRectangle StateRegion::bounds() {
    EncloseNode* owner = encloser();
    FRectangle r = rect();
    if (!owner)
        return r;
    recordBorderFlags(owner->bodyRect());
    findSeparators();
    const float min = EncloseNode::minRegionExtent;
    // How far inward a side on a separator may go: every region on this
    // side of it keeps the least extent.
    auto limit = [&](CVList<ConcurrentStateSeparator>& list, int vertical, bool before) {
        // If the least extent were 20, regions 60 and 50 wide on this side of the separator would
        // leave min(40, 30) = 30.
        float room = 1e30f;
        for (int i = 0; i < list.count(); ++i) {
            if (list[i]->vertical != vertical)
                continue;
            CVList<StateRegion>& side = before ? list[i]->regionsAfter : list[i]->regionsBefore;
            for (int j = 0; j < side.count(); ++j) {
                const FRectangle o = side[j]->rect();
                room = std::min(room, (vertical ? o.width : o.height) - min);
            }
        }
        // The huge start value survives only when no region was found; the side then has no room
        // at all rather than endless room. A region already below the least extent also gives 0.
        return room < 1e29f ? std::max(room, 0.0f) : 0.0f;
    };
    FRectangle inner = r;
    // Moving the left side inward must change origin and width together, or the right side would
    // move along.
    if (!onLeftBorder) {
        const float step = limit(separatorsBefore, 1, true);
        inner.origin.x += step;
        inner.width -= step;
    }
    if (!onRightBorder)
        inner.width -= limit(separatorsAfter, 1, false);
    if (!onTopBorder) {
        const float step = limit(separatorsBefore, 0, true);
        inner.origin.y += step;
        inner.height -= step;
    }
    if (!onBottomBorder)
        inner.height -= limit(separatorsAfter, 0, false);
    return inner;
}

FRectangle StateRegion::ownerBounds() {
    EncloseNode* owner = encloser();
    FRectangle r = rect();
    if (!owner)
        return r;
    const FRectangle body = owner->bodyRect();
    recordBorderFlags(body);
    findSeparators();
    const float min = EncloseNode::minRegionExtent;
    // How far outward a side may go across a separator: every region beyond
    // it keeps the least extent.
    auto room = [&](CVList<ConcurrentStateSeparator>& list, int vertical, bool before) {
        float space = 1e30f;
        for (int i = 0; i < list.count(); ++i) {
            if (list[i]->vertical != vertical)
                continue;
            // The opposite choice from bounds: here the regions across the separator are the ones
            // that give way.
            CVList<StateRegion>& beyond = before ? list[i]->regionsBefore : list[i]->regionsAfter;
            for (int j = 0; j < beyond.count(); ++j) {
                const FRectangle o = beyond[j]->rect();
                space = std::min(space, (vertical ? o.width : o.height) - min);
            }
        }
        return space < 1e29f ? std::max(space, 0.0f) : 0.0f;
    };
    float l = r.origin.x, t = r.origin.y, rt = right(r), b = bottom(r);
    // A side on the border goes as far as the body; another side goes into its neighbours. With
    // the left side at 50, a neighbour 50 wide and a least extent of 20, l becomes 20.
    l = onLeftBorder ? body.origin.x : l - room(separatorsBefore, 1, true);
    rt = onRightBorder ? right(body) : rt + room(separatorsAfter, 1, false);
    t = onTopBorder ? body.origin.y : t - room(separatorsBefore, 0, true);
    b = onBottomBorder ? bottom(body) : b + room(separatorsAfter, 0, false);
    return FRectangle(FPoint(l, t), rt - l, b - t);
}

FRectangle StateRegion::outerBounds() {
    EncloseNode* owner = encloser();
    FRectangle o = rect();
    if (!owner)
        return o;
    recordBorderFlags(owner->bodyRect());
    const float min = EncloseNode::minRegionExtent;
    const FRectangle r = o;
    // Each side that lies on the border is put where only the least extent would remain. For a
    // region on both borders, 0..100 with a least extent of 20, the left side is at 80 and the
    // right side at 20, so the width is -60: the sides are limits to be read one by one.
    if (onLeftBorder && r.width > min) {
        o.origin.x = right(r) - min;
        o.width = onRightBorder ? 2 * min - r.width : min;
    } else if (onRightBorder && r.width > min) {
        o.width = min;
    }
    if (onTopBorder && r.height > min) {
        o.origin.y = bottom(r) - min;
        o.height = onBottomBorder ? 2 * min - r.height : min;
    } else if (onBottomBorder && r.height > min) {
        o.height = min;
    }
    // The top of the body lies below the name, so a limit for the super state's own top must be
    // higher by that height. The bottom stays where it was.
    if (onTopBorder) {
        const float nameHeight = owner->bodyRect().origin.y - owner->rect().origin.y;
        o.origin.y -= nameHeight;
        o.height += nameHeight;
    }
    return o;
}
