// `FPoint`, a point in drawing coordinates (32-bit floats, y downward). A
// plain value. `FPoint::noPoint` is what every geometric query answers when
// it finds no point; callers compare results with it.
#pragma once

#include <cfloat>

class FPoint {
public:
    constexpr FPoint() : x(0), y(0) {}
    constexpr FPoint(float x, float y) : x(x), y(y) {}

    // Exact comparison of both coordinates.
    bool operator==(const FPoint& other) const { return x == other.x && y == other.y; }

    FPoint operator+(const FPoint& other) const { return FPoint(x + other.x, y + other.y); }
    FPoint operator-(const FPoint& other) const { return FPoint(x - other.x, y - other.y); }

    float squaredDistanceTo(const FPoint& other) const;
    float distanceTo(const FPoint& other) const;

    // Both coordinates the largest finite float.
    static const FPoint noPoint;

    float x;
    float y;
};

// Constant-initialised, so code that runs before main may use it.
inline constexpr FPoint FPoint::noPoint{FLT_MAX, FLT_MAX};
