// Rectangles: containment with a tolerance relative to the coordinates,
// overlap, growing, and where lines and segments meet the border.
#include "graphics/FRectangle.h"

#include "graphics/FLine.h"
#include "graphics/GeometryTolerance.h"

#include <algorithm>
#include <cmath>

FRectangle::FRectangle(const FPoint& a, const FPoint& b)
    : origin(a.x >= b.x ? b.x : a.x, a.y >= b.y ? b.y : a.y), width(std::fabs(a.x - b.x)),
      height(std::fabs(a.y - b.y)) {}

bool FRectangle::operator==(const FRectangle& other) const {
    return isNearZero(static_cast<double>(width) - other.width) &&
           isNearZero(static_cast<double>(height) - other.height) && origin == other.origin;
}

FPoint FRectangle::center() const {
    return FPoint(static_cast<float>(x() + width * 0.5), static_cast<float>(y() + height * 0.5));
}

namespace {

// The distance beyond one side relative to that side's scale; a scale that
// truncates to 0 never excludes.
double relativeExcess(double excess, double scale) {
    return scale > 0 ? excess / scale : 0;
}

// Grows one axis toward p: beyond the far edge up to p + margin, before the
// origin exactly to p.
void extendAxis(float& origin, float& size, float p, float margin) {
    if (p >= origin) {
        if (origin + size < p + margin)
            size = p + margin - origin;
    } else {
        size += origin - p;
        origin = p;
    }
}

} // namespace

bool FRectangle::contains(const FPoint& p) const {
    // The scales come from the magnitudes of the coordinates: from signed
    // ones, a side at or left of (or above) 0 would never exclude, and
    // every point far to the left of such a rectangle would be inside.
    const double left = std::trunc(std::max(std::fabs(x()), std::fabs(p.x)));
    const double right = std::trunc(std::max(left, static_cast<double>(width)));
    const double top = std::trunc(std::max(std::fabs(y()), std::fabs(p.y)));
    const double bottom = std::trunc(std::max(top, static_cast<double>(height)));
    const double excess[] = {
        relativeExcess(static_cast<double>(x()) - p.x, left),
        relativeExcess(static_cast<double>(p.x) - x() - width, right),
        relativeExcess(static_cast<double>(y()) - p.y, top),
        relativeExcess(static_cast<double>(p.y) - y() - height, bottom),
    };
    return std::none_of(std::begin(excess), std::end(excess), [](double e) { return e >= 0.0001; });
}

bool FRectangle::intersects(const FRectangle& other) const {
    return x() <= other.x() + other.width && other.x() <= x() + width && y() <= other.y() + other.height &&
           other.y() <= y() + height;
}

void FRectangle::unite(const FRectangle& other) {
    const float left = std::min(x(), other.x());
    const float top = std::min(y(), other.y());
    width = std::max(x() + width, other.x() + other.width) - left;
    height = std::max(y() + height, other.y() + other.height) - top;
    origin = FPoint(left, top);
}

void FRectangle::extendX(const FPoint& p, float margin) {
    extendAxis(origin.x, width, p.x, margin);
}

void FRectangle::extendY(const FPoint& p, float margin) {
    extendAxis(origin.y, height, p.y, margin);
}

void FRectangle::extendTo(const FPoint& p) {
    extendX(p, 0);
    extendY(p, 0);
}

void FRectangle::inflate(float dx, float dy) {
    origin = FPoint(x() - dx, y() - dy);
    width += 2 * dx;
    height += 2 * dy;
}

std::array<FLineSegment, 4> FRectangle::sides() const {
    const FPoint topLeft = origin;
    const FPoint topRight(x() + width, y());
    const FPoint bottomRight(x() + width, y() + height);
    const FPoint bottomLeft(x(), y() + height);
    return {FLineSegment(bottomLeft, topLeft), FLineSegment(topLeft, topRight), FLineSegment(topRight, bottomRight),
            FLineSegment(bottomRight, bottomLeft)};
}

FPoint FRectangle::lineCrossing(const FLineSegment& segment) const {
    const FLine line(segment);
    for (const FLineSegment& side : sides()) {
        const FPoint crossing = side.intersectLine(line);
        if (crossing != FPoint::noPoint &&
            crossing.squaredDistanceTo(segment.start) < crossing.squaredDistanceTo(segment.end))
            return crossing;
    }
    return center();
}

FPoint FRectangle::borderCrossing(const FLineSegment& segment) const {
    for (const FLineSegment& side : sides()) {
        const FPoint crossing = side.intersect(segment);
        if (crossing != FPoint::noPoint && crossing != segment.start)
            return crossing;
    }
    return contains(segment.start) ? segment.start : center();
}
