// `FontColor`, the look of a text: a font with the colour of the text and
// the colour drawn behind it. A plain value.
#pragma once

#include "graphics/Color.h"
#include "graphics/FontSpec.h"

#include <cstdint>

class FontColor {
public:
    FontColor() = default;
    FontColor(const FontSpec& font, const Color& foreground, const Color& background)
        : font(font), foreground(foreground), background(background) {}

    // This object's colours on the left of the colour comparisons.
    bool operator==(const FontColor& other) const {
        return font == other.font && foreground == other.foreground && background == other.background;
    }
    int32_t hash() const {
        return static_cast<int32_t>(static_cast<uint32_t>(foreground.hash()) ^ static_cast<uint32_t>(font.hash()) ^
                                    static_cast<uint32_t>(background.hash()));
    }

    FontSpec font;
    Color foreground;
    Color background;
};
