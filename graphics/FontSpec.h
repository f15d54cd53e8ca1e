// `FontSpec`, a font description: typeface, style (0 normal, 1 bold,
// 2 italics, 3 bold_italics), size in points and an underline flag. A plain
// value. Its text form "family-style-size-underline" is what the font
// configuration values hold; print devices key their font caches by
// equality and hash, so both are fixed.
#pragma once

#include "foundation/String.h"

#include <cstdint>

class FontSpec {
public:
    FontSpec() : style(0), size(0), underline(0) {}
    FontSpec(const String& family, int style, int size, int underline)
        : family(family), style(style), size(size), underline(underline) {}
    // Parses the text form. Never fails: missing or malformed parts give
    // the default values.
    explicit FontSpec(const String& text);

    // Empty for a spec with no family, style 0 and size 0.
    String text() const;

    // 0 to 3 for the exact style names; any other text is "normal", 0.
    static int styleIndex(const String& name);
    // The name of a style; "normal" for an index outside 0 to 3, as the
    // parser reads an unknown name.
    static const char* styleName(int index);

    // Every metric a device is asked for compares its font with the one
    // selected, nearly always the same family text.
    bool operator==(const FontSpec& other) const {
        return size == other.size && style == other.style && underline == other.underline &&
               (family.buffer() == other.family.buffer() || family == other.family);
    }
    int32_t hash() const;

    String family;
    int style;
    int size;
    int underline;
};
