// Distances between points, computed in double and stored as floats.
#include "graphics/FPoint.h"

#include <cmath>

// Subtracts and squares in double, so digits are lost only in the final float; the squared form
// spares the root where distances are merely compared, as in FLineSegment::nearestPoint.
float FPoint::squaredDistanceTo(const FPoint& other) const {
    const double dx = static_cast<double>(other.x) - x;
    const double dy = static_cast<double>(other.y) - y;
    return static_cast<float>(dx * dx + dy * dy);
}

float FPoint::distanceTo(const FPoint& other) const {
    const double dx = static_cast<double>(other.x) - x;
    const double dy = static_cast<double>(other.y) - y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
