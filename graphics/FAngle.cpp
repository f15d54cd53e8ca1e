// Angle normalisation and the four compass directions.
#include "graphics/FAngle.h"

#include "graphics/FPoint.h"

#include <cmath>
#include <numbers>

// Keeps an angle within one turn and sorts it into four directions. The constructors and
// setDegrees hand their value to setRadians, the one place where it is reduced. A direct write to
// the public field skips that step.
FAngle::FAngle(float value) : radians(0) {
    setRadians(value);
}

FAngle::FAngle(float dx, float dy) : radians(0) {
    // The zero vector has no angle of its own; pi/4 makes direction() answer 1 for it.
    if (dx == 0 && dy == 0)
        setRadians(static_cast<float>(std::numbers::pi / 4));
    else
        setRadians(static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))));
}

FAngle::FAngle(const FPoint& from, const FPoint& to) : FAngle(to.x - from.x, to.y - from.y) {}

void FAngle::setRadians(float value) {
    double r = value;
    // An exact full turn passes unchanged. Truncation rounds toward zero, so a negative value may
    // need one more turn: -7 becomes about -0.717, then 5.566.
    if (r < 0 || r > fullTurn) {
        r -= std::trunc(r / fullTurn) * fullTurn;
        if (r < 0)
            r += fullTurn;
    }
    radians = static_cast<float>(r);
}

void FAngle::setDegrees(float degrees) {
    setRadians(static_cast<float>(degrees * std::numbers::pi / 180));
}

float FAngle::degrees() const {
    return static_cast<float>(radians * 180 / std::numbers::pi);
}

int FAngle::direction() const {
    // The bounds are compared as floats, so that an angle made from the
    // float nearest to k*pi/4 falls in the range that starts there.
    static constexpr float quarterPi = static_cast<float>(std::numbers::pi / 4);
    static constexpr float threeQuarterPi = static_cast<float>(3 * std::numbers::pi / 4);
    static constexpr float fiveQuarterPi = static_cast<float>(5 * std::numbers::pi / 4);
    static constexpr float sevenQuarterPi = static_cast<float>(7 * std::numbers::pi / 4);
    if (radians >= quarterPi && radians < threeQuarterPi)
        return 1;
    if (radians >= threeQuarterPi && radians < fiveQuarterPi)
        return 3;
    if (radians >= fiveQuarterPi && radians < sevenQuarterPi)
        return 0;
    // Right straddles the zero angle, so it takes both what lies below pi/4 and what lies from
    // 7pi/4 up to the full turn.
    return 2;
}
