// Point comparisons for float geometry.
#pragma once

#include "graphics/FPoint.h"

#include <gtest/gtest.h>

#include <cmath>

// Equal to the float precision of the computations; noPoint only to itself.
inline ::testing::AssertionResult samePoint(const FPoint& actual, const FPoint& expected) {
    if (expected == FPoint::noPoint || actual == FPoint::noPoint) {
        if (actual == expected)
            return ::testing::AssertionSuccess();
    } else if (std::fabs(actual.x - expected.x) < 1e-4 && std::fabs(actual.y - expected.y) < 1e-4) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x
                                         << ", " << expected.y << ")";
}
