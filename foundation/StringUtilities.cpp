// White-space and character-set utilities over String.
#include "foundation/StringUtilities.h"

#include "foundation/CharacterClass.h"

#include <cstring>

namespace {

// Strips, counts and replaces characters by reading the text and building or choosing a result,
// leaving the argument itself unaltered. Trimming rests on the counting of the outer white space,
// and one test decides what is white for both removal and counting. The cast to unsigned char
// there keeps bytes above 127 from reaching the classifier as negative numbers.
bool isWhite(char c) {
    return isLocaleSpace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

String removeWhitespace(const String& text, int maximumLength) {
    const char* chars = text.chars();
    const unsigned length = text.length();
    const unsigned limit = maximumLength < 0 ? length : static_cast<unsigned>(maximumLength);
    String kept;
    unsigned copied = 0;
    unsigned i = 0;
    for (; i < length && copied < limit; ++i) {
        if (!isWhite(chars[i])) {
            kept += chars[i];
            ++copied;
        }
    }
    // Equality means each character was kept. With "a b c" and a limit of 2 the loop stops at
    // "ab", and 2 is not 5, so the shortened text is answered.
    if (copied == length)
        return text; // nothing removed, nothing cut
    return kept;
}

void countOuterWhitespace(const String& text, int& leading, int& trailing) {
    const char* chars = text.chars();
    const int length = static_cast<int>(text.length());
    int first = 0;
    while (first < length && isWhite(chars[first]))
        ++first;
    leading = first;
    // An all-white text is counted once, as leading, so that the two counts never add up to more
    // than the length.
    if (first == length) {
        trailing = 0;
        return;
    }
    int last = length;
    while (last > first && isWhite(chars[last - 1]))
        --last;
    trailing = length - last;
}

String trim(const String& text, bool leading, bool trailing) {
    int front = 0;
    int back = 0;
    countOuterWhitespace(text, front, back);
    const int length = static_cast<int>(text.length());
    if (front == length)
        return leading || trailing ? String() : text;
    const int cutFront = leading ? front : 0;
    const int cutBack = trailing ? back : 0;
    if (cutFront == 0 && cutBack == 0)
        return text;
    return String(text.chars() + cutFront, length - cutFront - cutBack);
}

String replaceCharacters(const String& text, const String& set, char replacement) {
    String result(text.chars(), static_cast<int>(text.length()));
    for (unsigned i = 0; i < result.length(); ++i)
        if (std::strchr(set.chars(), result.chars()[i]) != nullptr)
            result[i] = replacement;
    return result;
}
