// `Brush`, how areas are filled: always solid in its colour; the style is
// carried and compared but no device reads it. A plain value.
#pragma once

#include "graphics/Color.h"

#include <cstdint>

class Brush {
public:
    Brush() : style(0) {}
    Brush(int style, const Color& color) : style(style), color(color) {}

    // Style, then colour (this brush's colour on the left).
    bool operator==(const Brush& other) const { return style == other.style && color == other.color; }
    int32_t hash() const {
        return static_cast<int32_t>(static_cast<uint32_t>(color.hash()) ^ static_cast<uint32_t>(style));
    }

    int style;
    Color color;
};
