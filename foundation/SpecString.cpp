// SpecString: separator search with quoting, field location and field
// replacement.
#include "foundation/SpecString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Treats a text as fields cut apart at unquoted separators. Counting, locating and replacing
// fields all rest on findSeparator. The separator and quote are shared by all records, while each
// record stores its own field count, so that count can differ from what the text holds;
// locateField checks this before it gives out positions.
char fieldSeparator = '|';
char fieldQuote = ' ';

// The nearest occurrence of c at or after / at or before `position` in the
// first `length` characters of `text`, or -1.
int nearest(const char* text, int length, char c, bool forward, int position) {
    // Each direction is bounded only at its far end, so the position must already lie inside the
    // text; findSeparator clamps it.
    if (forward) {
        for (int i = position; i < length; ++i)
            if (text[i] == c)
                return i;
    } else {
        for (int i = position; i >= 0; --i)
            if (text[i] == c)
                return i;
    }
    return -1;
}

} // namespace

SpecString::SpecString() = default;

SpecString::SpecString(const String& text) : String(text) {
    countFields();
}

char SpecString::separator() {
    return fieldSeparator;
}
char SpecString::quote() {
    return fieldQuote;
}

void SpecString::setSeparator(char separator) {
    // Only this record is counted again; other records keep the count made under the earlier
    // setting.
    fieldSeparator = separator;
    countFields();
}

void SpecString::setQuote(char quote) {
    fieldQuote = quote;
    countFields();
}

int SpecString::findSeparator(bool forward, int position) const {
    const char* text = chars();
    const int length = static_cast<int>(this->length());
    if (forward && position < 0)
        position = 0;
    if (!forward && position >= length)
        position = length - 1;
    while (position >= 0 && position < length) {
        int found = nearest(text, length, fieldSeparator, forward, position);
        // The candidate nearer to the starting position wins: forward through a, tab, b, blank, c,
        // the tab at 1 beats the blank at 3.
        if (fieldSeparator == ' ') {
            const int tab = nearest(text, length, '\t', forward, position);
            if (found < 0 || (tab >= 0 && (forward ? tab < found : tab > found)))
                found = tab;
        }
        if (found < 0)
            return -1;
        if (fieldQuote == ' ' || found == length - 1)
            return found;
        // Quotes pair up in order (0-1, 2-3, ...): the separator is inside a
        // quoted part when the first quote beyond it is a closing one.
        int quoteIndex = 0;
        // In a"b|c"d|e the separator at 3 has one quote before it and the next at 5, index 1, so
        // it is skipped; the one at 7 has no quote beyond it and is returned. An unpaired quote
        // therefore hides nothing.
        bool inside = false;
        for (int i = 0; i < length; ++i) {
            if (text[i] != fieldQuote)
                continue;
            if (i > found) {
                inside = quoteIndex % 2 == 1;
                break;
            }
            ++quoteIndex;
        }
        if (!inside)
            return found;
        position = forward ? found + 1 : found - 1;
    }
    return -1;
}

void SpecString::countFields() {
    fieldCount_ = separatorCount(INT_MAX) + 1;
}

int SpecString::separatorCount(int limit) const {
    int count = 0;
    for (int at = nextSeparator(0); at >= 0 && count < limit; at = nextSeparator(at + 1))
        ++count;
    return count;
}

bool SpecString::locateField(int n, int& start, int& end) const {
    if (fieldCount_ <= 0 || n < 0 || n >= fieldCount_)
        return false;
    // The text may have lost separators since it was counted, so the positions below are only
    // worked out when enough remain.
    if (separatorCount(fieldCount_ - 1) < fieldCount_ - 1)
        return false;
    const int length = static_cast<int>(this->length());
    if (n == fieldCount_ - 1) {
        end = length;
        // Searching from the end gives the last field the text after the final separator, even if
        // the text holds more separators than the count.
        start = n == 0 ? -1 : previousSeparator(length - 1);
        return true;
    }
    int at = -1;
    // For field 1 of a|b|c the pair moves from (-1, 1) to (1, 3).
    for (int i = 0; i <= n; ++i) {
        start = at;
        at = nextSeparator(at + 1);
    }
    end = at;
    return true;
}

String SpecString::field(int n) const {
    int start = 0;
    int end = 0;
    if (!locateField(n, start, end))
        return String();
    // Both positions are exclusive: 1 and 3 give one character from offset 2.
    return String(chars() + start + 1, end - start - 1);
}

int SpecString::fieldAsInt(int n) const {
    const String text = field(n);
    const long value = std::strtol(text.chars(), nullptr, 10);
    // A long can be wider than an int, so large values are clamped instead of cut.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int SpecString::setField(int n, const String& value) {
    // Beyond the declared width no number of added separators would make
    // the field appear.
    if (n < 0 || n >= fieldCount_)
        return -1;
    const int declared = fieldCount_;
    int start = 0;
    int end = 0;
    String text(*this);
    SpecString grown(*this);
    grown.fieldCount_ = declared;
    for (int added = 0; !grown.locateField(n, start, end); ++added) {
        // Each added separator stands behind every quote, so one per missing
        // field is enough; a separator that cannot be found (a NUL) fails.
        if (added >= declared)
            return -1;
        text += fieldSeparator;
        // Assigning through the base class leaves the declared count alone; a SpecString
        // assignment would bring a fresh one.
        static_cast<String&>(grown) = text;
    }
    // Keeps the separator before the field; the tail starts with the one after it. Setting field 1
    // of a|b|c to xy joins a|, xy and |c.
    String result = n == 0 ? String() : String(text.chars(), start + 1);
    result += value;
    if (end < static_cast<int>(text.length()))
        result += String(text.chars() + end);
    String::operator=(result);
    fieldCount_ = declared;
    return 0;
}

int SpecString::setField(int n, int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return setField(n, String(digits));
}

bool SpecString::operator==(const SpecString& other) const {
    return fieldCount_ == other.fieldCount_ &&
           static_cast<const String&>(*this) == static_cast<const String&>(other);
}
