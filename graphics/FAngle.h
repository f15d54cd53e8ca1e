// `FAngle`, an angle in radians kept in [0, 2pi]. A full turn stays a full
// turn (it is not reduced to 0), so that arcs given a sweep of `fullTurn`
// draw a whole ellipse. With y downward, pi/2 points down.
#pragma once

class FPoint;

class FAngle {
public:
    // 2pi as a float. Every caller that means a full turn passes this value:
    // a 2pi computed otherwise may land just above it and be reduced to
    // almost nothing.
    static constexpr float fullTurn = 6.2831855f;

    FAngle() : radians(0) {}
    explicit FAngle(float radians);
    // The angle of the vector (dx, dy); pi/4 for the zero vector.
    FAngle(float dx, float dy);
    // The angle of the vector from `from` to `to`.
    FAngle(const FPoint& from, const FPoint& to);

    // Values below 0 or above 2pi are reduced by whole turns into [0, 2pi).
    void setRadians(float value);
    void setDegrees(float degrees);
    float degrees() const;

    // The compass direction, with y downward: 1 down for [pi/4, 3pi/4),
    // 3 left for [3pi/4, 5pi/4), 0 up for [5pi/4, 7pi/4), 2 right otherwise.
    int direction() const;

    // Exact comparisons of the radians.
    bool operator==(const FAngle& other) const { return radians == other.radians; }
    bool operator<(const FAngle& other) const { return radians < other.radians; }
    bool operator>(const FAngle& other) const { return radians > other.radians; }

    float radians;
};
