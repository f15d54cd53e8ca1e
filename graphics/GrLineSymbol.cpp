/*
 * Builds, aligns and draws the figures at line ends. Aligning erases the old figure, lets
 * computeGeometry derive the new one from tip and direction, and records damage so that it gets
 * drawn. Polygons and stick arrows allocate their points once and overwrite them on each
 * alignment, while the circle stores just a box. A pair of symbols has no geometry of its own and
 * passes the work on to its two members.
 */
#include "graphics/GrLineSymbol.h"

#include "graphics/ErasingLook.h"
#include "graphics/FAngle.h"
#include "graphics/FLine.h"
#include "graphics/GrDevice.h"
#include "graphics/GrPicture.h"

#include <algorithm>
#include <cfloat>

namespace {

// The line from `toward` to the tip, and the points the figures are built of.
struct Aim {
    FLine line;
    FPoint tip;
    // In the initialisers tip is the parameter, so line does not depend on the member declared
    // after it.
    Aim(const FPoint& tip, const FPoint& toward) : line(toward, tip), tip(tip) {}
    // On the toward side of the tip.
    FPoint back(float d) const { return line.pointAtDistance(tip, -d); }
    // Positive to the right, looking from toward to the tip.
    FPoint across(float e, const FPoint& q) const { return line.offsetPerpendicular(q, e); }
};

FPoint aimable(const FPoint& tip, const FPoint& toward) {
    // Without the substitute, Aim would have to build a line through two equal points.
    return toward == tip ? tip + FPoint(32, 32) : toward;
}

FRectangle around(const CVList<FPoint>& points, int count) {
    // Inverted limits let the first point replace all four. A count of 0 would leave them
    // inverted; the figures here pass at least 3.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (int i = 0; i < count; ++i) {
        const FPoint& p = *points[i];
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return FRectangle(FPoint(minX, minY), FPoint(maxX, maxY));
}

void appendNew(CVList<FPoint>& points, int n) {
    for (int i = 0; i < n; ++i)
        points.append(new FPoint);
}

}  // namespace

GrLineSymbol::GrLineSymbol(GrPicture* picture, float width, float length)
    : GrObject(picture), width(width), length(length) {}

void GrLineSymbol::draw() {
    if (visible && device())
        drawWith(pen, brush);
}

void GrLineSymbol::erase() {
    eraseShape(*this);
}

void GrLineSymbol::alignTo(const FPoint& tip, const FPoint& toward) {
    const FPoint from = aimable(tip, toward);
    // Erasing comes first, while the geometry still describes the figure as it was drawn;
    // computeGeometry overwrites it.
    erase();
    computeGeometry(tip, from);
    invalidate();
}

GrLinePolygon::GrLinePolygon(GrPicture* picture, float width, float length, int corners)
    : GrLineSymbol(picture, width, length) {
    appendNew(points, corners);
    // The closing entry is the first object again, so computeGeometry sets the corners only.
    points.append(points.first());
}

GrLinePolygon::~GrLinePolygon() {
    // Takes out the repeated entry so that deleteAll meets each point once.
    points.removeAt(points.count() - 1);
    points.deleteAll();
}

bool GrLinePolygon::contains(const FPoint& point) const {
    // Hits are tested on the box, so its corners outside the figure count as well.
    return boundingBox().contains(point);
}

FRectangle GrLinePolygon::boundingBox() const {
    return around(points, points.count() - 1);
}

void GrLinePolygon::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush)
        device()->fillPolygon(points, *withBrush);
    if (withPen)
        device()->drawLines(points, *withPen);
}

void GrTriangle::computeGeometry(const FPoint& tip, const FPoint& toward) {
    const Aim aim(tip, toward);
    // With tip (100, 50), toward (0, 50), width 10 and length 20, the middle of the base is (80,
    // 50) and the base corners lie 5 to either side of it.
    const FPoint base = aim.back(length);
    *points[0] = tip;
    *points[1] = aim.across(width / 2, base);
    *points[2] = aim.across(-width / 2, base);
}

void GrUsdTriangle::computeGeometry(const FPoint& tip, const FPoint& toward) {
    // Tip and back point swap the roles they have in GrTriangle, so the apex points back along the
    // line.
    const Aim aim(tip, toward);
    *points[0] = aim.back(length);
    *points[1] = aim.across(width / 2, tip);
    *points[2] = aim.across(-width / 2, tip);
}

void GrLineDiamond::computeGeometry(const FPoint& tip, const FPoint& toward) {
    const Aim aim(tip, toward);
    const FPoint base = aim.back(length);
    // The side corners are offset from halfway along the length. The points are listed around the
    // edge, since neighbouring entries get joined.
    const FPoint middle((tip.x + base.x) / 2, (tip.y + base.y) / 2);
    *points[0] = tip;
    *points[1] = aim.across(-width / 2, middle);
    *points[2] = base;
    *points[3] = aim.across(width / 2, middle);
}

bool GrLineCircle::contains(const FPoint& point) const {
    const FPoint centre = bounds.center();
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    const float r = length / 2;
    // Comparing squares avoids a root; a point on the circle itself counts as inside.
    return dx * dx + dy * dy <= r * r;
}

void GrLineCircle::computeGeometry(const FPoint& tip, const FPoint& toward) {
    const float r = length / 2;
    // The centre lies one radius behind the tip: length 10 and tip (100, 50), aimed from (0, 50),
    // give centre (95, 50) and a box from (90, 45).
    const FPoint centre = Aim(tip, toward).back(r);
    bounds = FRectangle(FPoint(centre.x - r, centre.y - r), length, length);
}

void GrLineCircle::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush)
        device()->fillArc(bounds, 0, FAngle::fullTurn, *withBrush);
    if (withPen)
        device()->drawArc(bounds, 0, FAngle::fullTurn, *withPen);
}

GrHalfStickArrow::GrHalfStickArrow(GrPicture* picture, float width, float length)
    : GrLineSymbol(picture, width, length) {
    appendNew(points, 3);
}

GrHalfStickArrow::~GrHalfStickArrow() {
    points.deleteAll();
}

bool GrHalfStickArrow::contains(const FPoint& point) const {
    return boundingBox().contains(point);
}

FRectangle GrHalfStickArrow::boundingBox() const {
    return around(points, points.count());
}

void GrHalfStickArrow::computeGeometry(const FPoint& tip, const FPoint& toward) {
    const Aim aim(tip, toward);
    // The order barb, tip, base makes one open path whose strokes meet at the tip.
    const FPoint base = aim.back(length);
    *points[0] = aim.across(-width / 2, base);
    *points[1] = tip;
    *points[2] = base;
}

void GrHalfStickArrow::drawWith(const Pen* withPen, const Brush*) {
    if (withPen)
        device()->drawLines(points, *withPen);
}

GrFullStickArrow::GrFullStickArrow(GrPicture* picture, float width, float length)
    : GrHalfStickArrow(picture, width, length) {
    // Entry 3 shares the tip object, so the base class's geometry moves both. The path runs barb,
    // tip, base, tip, other barb.
    points.append(points[1]);
    appendNew(points, 1);
}

GrFullStickArrow::~GrFullStickArrow() {
    // The second listing of the tip must go before the base destructor deletes the remaining
    // points.
    points.removeAt(3);
}

void GrFullStickArrow::computeGeometry(const FPoint& tip, const FPoint& toward) {
    // Runs first because the second barb is measured from the base point it stores in entry 2.
    GrHalfStickArrow::computeGeometry(tip, toward);
    *points[4] = Aim(tip, toward).across(width / 2, *points[2]);
}

// Both symbols must be non-null, as their sizes are read at once.
Gr2LineSym::Gr2LineSym(GrLineSymbol* first, GrLineSymbol* second)
    : GrLineSymbol(first->picture, first->width, first->length + second->length), second(second), first(first) {}

Gr2LineSym::~Gr2LineSym() {
    delete first;
    delete second;
}

void Gr2LineSym::show() {
    if (visible)
        return;
    visible = 1;
    // Each member records its own damage, so the pair does not call invalidate.
    first->show();
    second->show();
}

void Gr2LineSym::hide() {
    if (!visible)
        return;
    visible = 0;
    first->hide();
    second->hide();
}

bool Gr2LineSym::contains(const FPoint& point) const {
    return first->contains(point) || second->contains(point);
}

FRectangle Gr2LineSym::boundingBox() const {
    FRectangle box = first->boundingBox();
    box.unite(second->boundingBox());
    return box;
}

void Gr2LineSym::alignTo(const FPoint& tip, const FPoint& toward) {
    FPoint from = aimable(tip, toward);
    first->alignTo(tip, from);
    const FLine line(from, tip);
    const float dx = from.x - tip.x;
    const float dy = from.y - tip.y;
    const float reach = first->length;
    // Keeps the aiming point behind the second symbol's tip. With reach 10, tip (100, 50) and from
    // (95, 50), 25 is below 108, so from becomes (80, 50), behind the second tip at (90, 50). Left
    // at (95, 50), it would turn the second symbol round.
    if (dx * dx + dy * dy < reach * reach + 8)
        from = line.pointAtDistance(tip, -2 * reach);
    second->alignTo(line.pointAtDistance(tip, -reach), from);
}

void Gr2LineSym::drawWith(const Pen*, const Brush*) {
    // Going through draw lets each member check its own visibility.
    first->draw();
    second->draw();
}
