// Colours: the text form that configuration and scripts use, the
// asymmetric equality, and the hash.
#include "graphics/Color.h"

#include "graphics/DecimalNumber.h"

#include <cstdio>

Color::Color(const String& text) : name(text), red(0), green(0), blue(0) {
    if (text.length() == 0 || text[0] != '#')
        return;
    // As "#%d#%d#%d": each number follows a "#", and reading stops at the
    // first part that does not fit.
    int* const numbers[] = {&red, &green, &blue};
    const char* at = text.chars();
    for (int* number : numbers) {
        if (*at != '#')
            break;
        const char* after = nullptr;
        *number = readSaturatedInt(at + 1, &after);
        if (after == at + 1)
            break;
        at = after;
    }
    name = emptyString;
}

String Color::text() const {
    if (name.length() != 0)
        return name;
    char text[3 * 12 + 4];
    std::snprintf(text, sizeof text, "#%d#%d#%d", red, green, blue);
    return String(text);
}

bool Color::operator==(const Color& other) const {
    if (name.length() == 0)
        return red == other.red && green == other.green && blue == other.blue;
    return name == other.name;
}

int32_t Color::hash() const {
    if (name.length() != 0)
        return hashString(name);
    const auto r = static_cast<uint32_t>(red), g = static_cast<uint32_t>(green), b = static_cast<uint32_t>(blue);
    return static_cast<int32_t>((r << 24 | g << 16 | b << 8) ^ r ^ g ^ b);
}
