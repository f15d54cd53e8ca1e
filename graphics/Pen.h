// `Pen`, how lines are drawn: style 0 solid or 1 dashed, a width in drawing
// units (0 draws as the thinnest line) and a colour. A plain value.
#pragma once

#include "graphics/Color.h"

#include <cstdint>

class Pen {
public:
    Pen() : style(0), width(0) {}
    Pen(int style, int width, const Color& color) : style(style), width(width), color(color) {}

    // Width, style, then colour (this pen's colour on the left).
    bool operator==(const Pen& other) const {
        return width == other.width && style == other.style && color == other.color;
    }
    int32_t hash() const {
        return static_cast<int32_t>(static_cast<uint32_t>(color.hash()) ^ (static_cast<uint32_t>(width) * 2) ^
                                    static_cast<uint32_t>(style));
    }

    int style;
    int width;
    Color color;
};
