// Font descriptions: the text form, its parser, equality and the hash.
#include "graphics/FontSpec.h"

#include "graphics/DecimalNumber.h"

#include <cstdio>

namespace {

const char* const styleNames[] = {"normal", "bold", "italics", "bold_italics"};

// The characters of `text` from `start` up to (not including) `end`.
String between(const String& text, int start, int end) {
    return String(text.chars() + start, end - start);
}

} // namespace

FontSpec::FontSpec(const String& text) : FontSpec() {
    const int first = text.indexOf('-');
    if (first < 0) {
        family = text;
        return;
    }
    family = between(text, 0, first);
    const int second = text.indexOf('-', first + 1);
    if (second < 0) {
        style = styleIndex(between(text, first + 1, text.length()));
        return;
    }
    style = styleIndex(between(text, first + 1, second));
    const int third = text.indexOf('-', second + 1);
    if (third < 0) {
        size = readSaturatedInt(text.chars() + second + 1);
        return;
    }
    // The size field is cut out first so that the reading cannot run on
    // into the next field (a sign after an empty field).
    size = readSaturatedInt(between(text, second + 1, third).chars());
    underline = text[third + 1] == '1' ? 1 : 0;
}

String FontSpec::text() const {
    if (family.length() == 0 && style == 0 && size == 0)
        return String();
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "-%d-%c", size, underline ? '1' : '0');
    return family + "-" + styleName(style) + numbers;
}

int FontSpec::styleIndex(const String& name) {
    for (int i = 0; i < 4; ++i)
        if (name == styleNames[i])
            return i;
    return 0;
}

const char* FontSpec::styleName(int index) {
    return index >= 0 && index < 4 ? styleNames[index] : styleNames[0];
}

int32_t FontSpec::hash() const {
    return static_cast<int32_t>(static_cast<uint32_t>(hashString(family)) ^ static_cast<uint32_t>(style) ^
                                (static_cast<uint32_t>(size) << 2) ^ (static_cast<uint32_t>(underline) << 3));
}
