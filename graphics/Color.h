// `Color`, a colour given by a name or by its red, green and blue numbers
// (0 to 255). A plain value. When the name is not empty it decides
// equality, the hash and the text form; devices draw with the numbers only
// (0, 0, 0 for a colour made from a name).
#pragma once

#include "foundation/String.h"

#include <cstdint>

class Color {
public:
    Color() : red(0), green(0), blue(0) {}
    Color(int red, int green, int blue) : red(red), green(green), blue(blue) {}
    // "#r#g#b" gives an unnamed colour (numbers it lacks are 0); any other
    // text is the name of a colour whose numbers are 0.
    explicit Color(const String& text);

    // The name, or "#r#g#b" for an unnamed colour.
    String text() const;

    // Decided by the left operand: an unnamed one compares the numbers, a
    // named one the names. So unnamed black equals every named colour whose
    // numbers are 0, but not the other way round.
    bool operator==(const Color& other) const;
    int32_t hash() const;

    String name;
    int red;
    int green;
    int blue;
};
