/*
 * Keeps a super state's box, its concurrent regions and the lines between them consistent. Loading
 * turns each region side that lies inside the body into a separator, joins separators that
 * coincide and cuts those that cross. Before a size or name change the regions record which of
 * their sides lie on the body's border; after the base class has made the change, those sides
 * follow the border and the separators' border ends are placed on the rounded outline again.
 * Moving shifts regions and separators by one offset. Hit tests answer for the frame and the name
 * compartment, so code here that needs the full outline asks `EGraphNode::contains`.
 */
#include "diagram/EncloseNode.h"

#include <cmath>

#include "content/FIConnectedNode.h"
#include "diagram/CompCollection.h"
#include "diagram/ConcurrentStateSeparator.h"
#include "diagram/EditorSegment.h"
#include "diagram/STDCompCollection.h"
#include "diagram/StateRegion.h"
#include "graphics/GrNode.h"
#include "graphics/GrRoundedRectangle.h"

namespace {

float right(const FRectangle& r) { return r.origin.x + r.width; }
float bottom(const FRectangle& r) { return r.origin.y + r.height; }

// Exact on purpose, unlike `samePoint`: `growRegions` skips its work on this answer, so even a
// tiny change of the body must count as a change.
bool sameRect(const FRectangle& a, const FRectangle& b) {
    return a.origin == b.origin && a.width == b.width && a.height == b.height;
}

bool samePoint(const FPoint& a, const FPoint& b) {
    return nearlyEqual(a.x, b.x) && nearlyEqual(a.y, b.y);
}

} // namespace

EncloseNode::EncloseNode(FIGraph* content, CompFact* fact, GrNode* shape) : StateNode(content, fact, shape) {
    EncloseNode::createCompartments();
}

EncloseNode::EncloseNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : StateNode(content, record, copy, fact, shape) {
    EncloseNode::createCompartments();
}

// Regions and separators point at each other. The regions outlive this node, so their lists are
// emptied before the separators they name are deleted; otherwise they would keep dangling
// pointers.
EncloseNode::~EncloseNode() {
    for (int i = 0; i < regions.count(); ++i) {
        regions[i]->separatorsBefore.clear();
        regions[i]->separatorsAfter.clear();
    }
    for (int i = 0; i < stateSeparators.count(); ++i) {
        stateSeparators[i]->regionsBefore.clear();
        stateSeparators[i]->regionsAfter.clear();
    }
    stateSeparators.deleteAll();
}

const std::type_info& EncloseNode::typeInfo() const {
    return typeid(EncloseNode);
}

void* EncloseNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EncloseNode, StateNode>(this, type);
}

void EncloseNode::createCompartments() {
    compartmentCount = 2;
    CompartmentNode::createCompartments();
}

// `separators` holds the lines between compartments, not the region separators in
// `stateSeparators`. Without such a line the top of the box is returned, which makes the body the
// whole rectangle.
float EncloseNode::compartmentLineY() {
    if (separators.isEmpty() || separators[0]->points.isEmpty())
        return rect().origin.y;
    return separators[0]->points[0]->y;
}

// The bottom edge stays fixed while the top drops to the compartment line: a box at y 100 with
// height 80 and its line at 120 gives a body at y 120 with height 60.
FRectangle EncloseNode::bodyRect() {
    FRectangle r = rect();
    const float line = compartmentLineY();
    r.height -= line - r.origin.y;
    r.origin.y = line;
    return r;
}

// The cast also yields null when there is no collection, so a node outside a state diagram splits
// along y.
int EncloseNode::splitsVertically() {
    auto* owner = dynamic_cast<STDCompCollection*>(collection());
    return owner ? owner->splitVertically : 0;
}

// Half the sum of the name compartment's height and one region extent: a 20 high name gives (20 +
// 30) / 2 = 25. `minWidth` is half a region extent in the same way.
float EncloseNode::minHeight() {
    return (compartmentLineY() - rect().origin.y + minRegionExtent) / 2;
}

// How far the rounded outline lies inside the straight edge at distance d from the nearest
// corner's side. The distance is cut to a whole number first.
float EncloseNode::inset(float d) {
    return cornerInset(cornerRadius(), std::trunc(d));
}

// The new separator is shown but is not yet in `stateSeparators`. The caller has to append it or
// pass it to `mergeSeparator`, or nothing will delete it.
ConcurrentStateSeparator* EncloseNode::newSeparator(const FPoint& from, const FPoint& to) {
    auto* separator = new ConcurrentStateSeparator(shape->picture, from, to);
    if (CompCollection* owner = collection())
        separator->setPen(owner->dashedPen);
    separator->show();
    return separator;
}

// Use the returned pointer and not the one made here: merging may delete the new separator and
// hand back an older one that took over its extent.
ConcurrentStateSeparator* EncloseNode::addSeparator(const FPoint& from, const FPoint& to) {
    ConcurrentStateSeparator* separator = newSeparator(from, to);
    const FRectangle body = bodyRect();
    // The flags are decided from the given points against the straight body edges. This must come
    // before the ends are pulled in to the rounded outline, where near a corner they would no
    // longer match the edge.
    if (separator->vertical) {
        separator->startOnBorder = nearlyEqual(from.y, body.origin.y);
        separator->endOnBorder = nearlyEqual(to.y, bottom(body));
    } else {
        separator->startOnBorder = nearlyEqual(from.x, body.origin.x);
        separator->endOnBorder = nearlyEqual(to.x, right(body));
    }
    if (separator->startOnBorder)
        separator->setStart(borderStartPoint(separator));
    if (separator->endOnBorder)
        separator->setEnd(borderEndPoint(separator));
    return mergeSeparator(separator);
}

// The coordinate along the border is kept and the other one is computed, so the call can be
// repeated after each resize.
FPoint EncloseNode::borderStartPoint(ConcurrentStateSeparator* s) {
    const FRectangle box = rect(), body = bodyRect();
    const FPoint p = s->start();
    if (s->vertical) {
        const float d = std::min(p.x - body.origin.x, right(body) - p.x);
        // The start may not rise above the compartment line. With the box top at 100 and an inset
        // of 4, a body top at 120 gives 120; without a name line the body top is 100 and the
        // result is 104.
        return FPoint(p.x, std::trunc(std::max(box.origin.y + inset(d), body.origin.y)));
    }
    const float d = std::min(p.y - box.origin.y, bottom(body) - p.y);
    return FPoint(body.origin.x + inset(d), p.y);
}

// Needs no limit like the one in `borderStartPoint`, because the box and the body share their
// bottom and right edges.
FPoint EncloseNode::borderEndPoint(ConcurrentStateSeparator* s) {
    const FRectangle box = rect();
    const FPoint p = s->end();
    if (s->vertical) {
        const float d = std::min(p.x - box.origin.x, right(box) - p.x);
        return FPoint(p.x, bottom(box) - inset(d));
    }
    const float d = std::min(p.y - box.origin.y, bottom(box) - p.y);
    return FPoint(right(box) - inset(d), p.y);
}

// An existing separator absorbs `p`, then stands in for `p` in the rest of the pass, so one new
// piece can close a gap. With 0 to 10 and 20 to 30 in the list, adding 10 to 20 widens the first
// to 0 to 20; the second then absorbs it and survives as 0 to 30.
ConcurrentStateSeparator* EncloseNode::mergeSeparator(ConcurrentStateSeparator* p) {
    auto overlap = [](ConcurrentStateSeparator* a, ConcurrentStateSeparator* b) {
        if (a->vertical != b->vertical || !nearlyEqual(a->line(), b->line()))
            return false;
        // Ends less than one unit apart count as touching, so 0 to 10 and 10.5 to 20 on one line
        // are joined.
        return (b->from() - 1 < a->from() && a->from() < b->to() + 1) ||
               (a->from() - 1 < b->from() && b->from() < a->to() + 1);
    };
    bool merged = false;
    CVList<ConcurrentStateSeparator> gone;
    for (int i = 0; i < stateSeparators.count(); ++i) {
        ConcurrentStateSeparator* s = stateSeparators[i];
        if (s == p || gone.contains(s) || !overlap(s, p))
            continue;
        const float low = std::trunc(std::min(s->from(), p->from()));
        const float high = std::trunc(std::max(s->to(), p->to()));
        const float at = s->line();
        s->setStart(s->vertical ? FPoint(at, low) : FPoint(low, at));
        s->setEnd(s->vertical ? FPoint(at, high) : FPoint(high, at));
        // A border flag of either piece passes to the survivor; without it that end would stay
        // behind at the next resize.
        s->startOnBorder = s->startOnBorder || p->startOnBorder;
        s->endOnBorder = s->endOnBorder || p->endOnBorder;
        p->hide();
        gone.append(p);
        p = s;
        merged = true;
    }
    // Absorbed separators are removed after the loop, since removing them inside it would shift
    // the indexes still to be visited.
    for (int i = 0; i < gone.count(); ++i) {
        stateSeparators.remove(gone[i]);
        delete gone[i];
    }
    // After a merge `p` is a separator already in the list; appending it again would make the
    // destructor delete it twice.
    if (!merged)
        stateSeparators.append(p);
    return p;
}

// Cuts both lines at a true crossing. A vertical at x 50 from 0 to 100 and a horizontal at y 40
// from 0 to 200 become verticals 0 to 40 and 40 to 100 and horizontals 0 to 50 and 50 to 200. A
// line that merely ends on another is left alone. Appended pieces are visited too, because
// `count()` is read again on each round.
void EncloseNode::splitCrossingSeparators() {
    auto crossing = [](ConcurrentStateSeparator* v, ConcurrentStateSeparator* h, FPoint& at) {
        if (!v->vertical || h->vertical)
            return false;
        const float x = v->line(), y = h->line();
        if (!(h->from() - 1 < x && x < h->to() + 1 && v->from() - 1 < y && y < v->to() + 1))
            return false;
        at = FPoint(x, y);
        return !samePoint(at, v->start()) && !samePoint(at, v->end()) && !samePoint(at, h->start()) &&
               !samePoint(at, h->end());
    };
    for (int i = 0; i < stateSeparators.count(); ++i)
        for (int j = 0; j < stateSeparators.count(); ++j) {
            if (i == j)
                continue;
            ConcurrentStateSeparator* a = stateSeparators[i];
            ConcurrentStateSeparator* b = stateSeparators[j];
            FPoint at;
            if (!crossing(a, b, at))
                continue;
            for (ConcurrentStateSeparator* s : {a, b}) {
                // `newSeparator` is used instead of `addSeparator`, whose merge would join the
                // piece to the half it touches. The piece is made before `setEnd`, while the old
                // end is still known.
                ConcurrentStateSeparator* piece = newSeparator(at, s->end());
                // The far end moves to the new piece together with its border flag; the shortened
                // one now ends at the crossing and gives the flag up.
                piece->endOnBorder = s->endOnBorder;
                s->setEnd(at);
                s->endOnBorder = 0;
                stateSeparators.append(piece);
            }
        }
}

// The separator is taken out of the list but neither hidden nor deleted, so that is left to the
// caller. At each of its ends, a perpendicular piece starting there and one ending there become
// one: 0 to 40 and 40 to 100 give 0 to 100. Where either is absent, as at the outer border,
// nothing is joined.
void EncloseNode::removeSeparator(ConcurrentStateSeparator* separator) {
    stateSeparators.remove(separator);
    for (const FPoint& end : {separator->start(), separator->end()}) {
        ConcurrentStateSeparator* starting = nullptr;
        ConcurrentStateSeparator* ending = nullptr;
        for (int i = 0; i < stateSeparators.count(); ++i) {
            ConcurrentStateSeparator* s = stateSeparators[i];
            if (s->vertical == separator->vertical)
                continue;
            if (!starting && samePoint(s->start(), end))
                starting = s;
            else if (!ending && samePoint(s->end(), end))
                ending = s;
        }
        if (!starting || !ending)
            continue;
        // The piece that starts at the joint survives and takes the other's start and start flag;
        // its own end and end flag stay valid.
        starting->setStart(ending->start());
        starting->startOnBorder = ending->startOnBorder;
        ending->hide();
        stateSeparators.remove(ending);
        delete ending;
    }
}

// Null means that the point lies in no region, as in an undivided body; `acceptsPoint` then works
// on the whole body.
StateRegion* EncloseNode::regionAt(const FPoint& point) {
    for (int i = 0; i < regions.count(); ++i)
        if (regions[i]->containsInside(point))
            return regions[i];
    return nullptr;
}

// Neighbours both contribute the side they share, and the merge in `addSeparator` leaves one line.
// In a body from 0 to 100 with regions 0 to 50 and 50 to 100, the left one adds its right side at
// 50 and the right one its left side at 50.
void EncloseNode::separatorsFromRegion(StateRegion* region) {
    // The region's rectangle has to be loaded before its sides are compared with the body.
    region->EditorCoNode::loadFromModel();
    const FRectangle r = region->rect(), body = bodyRect();
    const FPoint topLeft = r.origin, topRight(right(r), r.origin.y);
    const FPoint bottomLeft(r.origin.x, bottom(r)), bottomRight(right(r), bottom(r));
    if (!nearlyEqual(r.origin.x, body.origin.x))
        addSeparator(topLeft, bottomLeft);
    if (!nearlyEqual(r.origin.y, body.origin.y))
        addSeparator(topLeft, topRight);
    if (!nearlyEqual(bottom(r), bottom(body)))
        addSeparator(bottomLeft, bottomRight);
    if (!nearlyEqual(right(r), right(body)))
        addSeparator(topRight, bottomRight);
    region->asLoaded = 0;
}

// The node's own rectangle is loaded first, since the regions' sides are measured against the
// body.
void EncloseNode::loadFromModel() {
    EGraphNode::loadFromModel();
    FIGraphComponent* part = graphPart();
    for (int i = 0; part && i < part->connectedNodes.count(); ++i)
        if (part->connectedNodes[i]->type == "state_region")
            if (auto* region = rttiCast<StateRegion>(EditorComponent::of(part->connectedNodes[i])))
                separatorsFromRegion(region);
    for (int i = 0; i < stateSeparators.count(); ++i)
        stateSeparators[i]->show();
    // Crossings are cut once the regions have contributed their lines; a cut made earlier would be
    // undone when a later region's longer side merged with the pieces.
    splitCrossingSeparators();
}

// Expects the flags from `recordRegionBorders` to describe the old body, and the new rectangle to
// be in place already, since the separators' ends are computed from it. Sides between regions do
// not move, so the outer regions take up the whole difference.
void EncloseNode::growRegions(const FRectangle& oldBody, const FRectangle& newBody) {
    if (sameRect(oldBody, newBody) || regions.isEmpty())
        return;
    const float dl = newBody.origin.x - oldBody.origin.x, dr = right(newBody) - right(oldBody);
    const float dt = newBody.origin.y - oldBody.origin.y, db = bottom(newBody) - bottom(oldBody);
    for (int i = 0; i < regions.count(); ++i) {
        StateRegion* region = regions[i];
        FRectangle r = region->rect();
        // Moving the left side must leave the right one where it is: with the body's left going
        // from 10 to 0, a region at x 10 with width 50 becomes x 0 with width 60. The top works
        // the same way.
        if (dl != 0 && region->onLeftBorder) {
            r.origin.x += dl;
            r.width -= dl;
        }
        if (dr != 0 && region->onRightBorder)
            r.width += dr;
        if (dt != 0 && region->onTopBorder) {
            r.origin.y += dt;
            r.height -= dt;
        }
        if (db != 0 && region->onBottomBorder)
            r.height += db;
        region->placeAt(r);
    }
    for (int i = 0; i < stateSeparators.count(); ++i) {
        ConcurrentStateSeparator* s = stateSeparators[i];
        if (s->startOnBorder)
            s->setStart(borderStartPoint(s));
        if (s->endOnBorder)
            s->setEnd(borderEndPoint(s));
    }
}

// Has to run before the box changes; afterwards a region side would be compared with a border that
// has already moved.
void EncloseNode::recordRegionBorders() {
    const FRectangle body = bodyRect();
    for (int i = 0; i < regions.count(); ++i)
        regions[i]->recordBorderFlags(body);
}

void EncloseNode::remeasure() {
    recordRegionBorders();
    const FRectangle before = bodyRect();
    CompartmentNode::remeasure();
    growRegions(before, bodyRect());
}

void EncloseNode::setRect(const FRectangle& rectangle) {
    recordRegionBorders();
    const FRectangle before = bodyRect();
    CompartmentNode::setRect(rectangle);
    growRegions(before, bodyRect());
}

// When a name grows by 12, the body top of a box at y 100 with height 80 goes from 120 to 132. The
// box is then set to y 88 with height 92, so its bottom stays at 180. Changes that leave the body
// top alone, such as one in width, go through `growRegions`.
void EncloseNode::labelTextChanged(FILabel* label) {
    recordRegionBorders();
    const FRectangle before = bodyRect();
    CompartmentNode::labelTextChanged(label);
    const FRectangle after = bodyRect();
    const float dh = after.origin.y - before.origin.y;
    if (std::fabs(dh) >= 0.0001f) {
        // The name compartment grew or shrank: the box grows upward and the
        // body stays where it was.
        const FRectangle r = rect();
        // The base class is called directly because this class's `setRect` would stretch the
        // regions, although the body ends up where it began.
        CompartmentNode::setRect(FRectangle(FPoint(r.origin.x, r.origin.y - dh), r.width, r.height + dh));
        return;
    }
    growRegions(before, after);
}

// The offset is taken before the base class moves the box, as `origin()` changes with it.
void EncloseNode::moveTo(const FPoint& point) {
    const FPoint offset = point - origin();
    CompartmentNode::moveTo(point);
    for (int i = 0; i < regions.count(); ++i)
        regions[i]->EditorCoNode::moveTo(regions[i]->origin() + offset);
    for (int i = 0; i < stateSeparators.count(); ++i)
        stateSeparators[i]->moveBy(offset);
}

void EncloseNode::redraw() {
    // The box is drawn first so that the separators come out on top of it.
    CompartmentNode::redraw();
    for (int i = 0; i < stateSeparators.count(); ++i)
        stateSeparators[i]->draw();
}

void EncloseNode::show() {
    CompartmentNode::show();
    for (int i = 0; i < stateSeparators.count(); ++i)
        stateSeparators[i]->show();
}

void EncloseNode::hide() {
    CompartmentNode::hide();
    for (int i = 0; i < stateSeparators.count(); ++i)
        stateSeparators[i]->hide();
}

// The inner rectangle that does not count starts at the compartment line and leaves a band of 6 at
// the left, right and bottom. For a 100 by 80 box at 0, 0 with its line at 20 it is 88 by 54 at 6,
// 20: a point at 50, 50 misses, while 3, 50 on the frame and 50, 10 in the name compartment hit.
int EncloseNode::contains(const FPoint& point) {
    if (!EGraphNode::contains(point))
        return 0;
    const FRectangle r = rect();
    const float h0 = compartmentLineY() - r.origin.y;
    const FRectangle inner(r.origin + FPoint(frameBand, h0), r.width - 2 * frameBand, r.height - frameBand - h0);
    // Rounded as the outline is: a point in a corner of the body between
    // the two curves is on the frame.
    const float radius = Gr4Segment::radiusFor(inner.width, inner.height);
    return GrRoundedRectangle::roundedContains(inner, radius, point) ? 0 : 1;
}

// A line ending inside the body must still be cut at the outline. This class's own `contains`
// answers 0 there, so the base class's test is used.
FPoint EncloseNode::borderPoint(const FLineSegment& segment) {
    if (EGraphNode::contains(segment.end))
        return shape->borderPoint(segment);
    return EGraphNode::borderPoint(segment);
}

// A region belongs to the node it names as its encloser, wherever it lies. For other nodes the
// middles of the four sides are tested instead of the corners, so a node tucked into a rounded
// corner still counts as enclosed.
int EncloseNode::enclosesNode(EGraphNode* node) {
    if (auto* region = rttiCast<StateRegion>(node))
        return region->encloser() == this ? 1 : 0;
    const FRectangle r = node->rect();
    const FPoint middles[4] = {FPoint(r.origin.x, r.origin.y + r.height / 2),
                               FPoint(r.origin.x + r.width / 2, r.origin.y),
                               FPoint(r.origin.x + r.width / 2, bottom(r)),
                               FPoint(right(r), r.origin.y + r.height / 2)};
    for (const FPoint& p : middles)
        if (!EGraphNode::contains(p))
            return 0;
    return 1;
}

// Tests the segment's own vertex, provided that a visible segment follows in the chain. The last
// visible segment therefore gives 0 even when its vertex lies inside.
int EncloseNode::enclosesSegment(EditorSegment* segment) {
    int steps = 0;
    FISegment* later = segment->next;
    // Bounded: loaded chains may run in a cycle.
    while (later && steps++ < 100000) {
        auto* drawn = rttiCast<EditorSegment>(later);
        if (drawn && drawn->visible)
            return EGraphNode::contains(segment->vertex) ? 1 : 0;
        later = later->next;
    }
    return 0;
}

// Leaves at least 30 on both sides of the split: in an area from x 0 to 100, a point at 10 moves
// to 30 and one at 90 to 70. An area 50 wide is refused, and one of exactly 60 allows just its
// middle. The point's y may have been lowered to the compartment line even when the answer is 0.
int EncloseNode::acceptsPoint(FPoint& point) {
    const float line = compartmentLineY();
    if (point.y < line)
        point.y = line;
    StateRegion* under = regionAt(point);
    const FRectangle area = under ? under->rect() : bodyRect();
    const float min = minRegionExtent;
    if (splitsVertically()) {
        if (area.width < 2 * min)
            return 0;
        point.x = std::min(std::max(point.x, area.origin.x + min), right(area) - min);
    } else {
        if (area.height < 2 * min)
            return 0;
        point.y = std::min(std::max(point.y, area.origin.y + min), bottom(area) - min);
    }
    return 1;
}
