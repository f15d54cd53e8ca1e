// Pixel assertions on one-bit bitmaps: where the ink differs from what a
// test expects, shown as a picture ("#" black, "." white, "+" black that
// should be white, "o" white that should be black) so that a failure says
// what was drawn.
#pragma once

#include "platform/Bitmap.h"

#include <string>

// Empty when the ink is exactly where `expected` (x, y) says.
template <class Expected> std::string inkDiffers(const platform::Bitmap& bitmap, Expected expected) {
    std::string picture;
    bool differs = false;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const bool black = bitmap.isBlack(x, y);
            const bool wanted = expected(x, y);
            differs = differs || black != wanted;
            picture += black == wanted ? (black ? '#' : '.') : (black ? '+' : 'o');
        }
        picture += '\n';
    }
    return differs ? "\n" + picture : std::string();
}

inline int inkCount(const platform::Bitmap& bitmap) {
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            count += bitmap.isBlack(x, y);
    return count;
}
