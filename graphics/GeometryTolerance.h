// The two tolerances of the float geometry. Differences this small are
// treated as zero where a comparison says so; the bounds themselves are not.
#pragma once

// Strictly between -0.0001 and 0.0001: sizes, slopes, angles, vertical and
// horizontal lines.
inline bool isNearZero(double value) {
    return value > -0.0001 && value < 0.0001;
}

// Strictly between -0.000001 and 0.000001: whether a point lies on a line
// and distances along it.
inline bool isVeryNearZero(double value) {
    return value > -0.000001 && value < 0.000001;
}
