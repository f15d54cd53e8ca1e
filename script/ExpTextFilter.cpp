// Removing the common indentation of a template: see ExpTextFilter.h.
#include "script/ExpTextFilter.h"

#include <climits>
#include <string>

namespace {

// Works in two passes over the text after a leading line feed: the first finds the smallest
// indentation in columns, the second copies each line without it, and the copy becomes this
// string's own value.
constexpr int tabStop = 8;

// The column after white space character c at column (0-based) column.
int advance(char c, int column) {
    // From column 3 a tab gives (3 / 8 + 1) * 8 = 8; from column 8, already on a stop, it gives
    // 16.
    return c == '\t' ? (column / tabStop + 1) * tabStop : column + 1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

ExpTextFilter::ExpTextFilter(const String& source) {
    const char* text = source.chars();
    int length = static_cast<int>(source.length());
    int start = length > 0 && text[0] == '\n' ? 1 : 0;

    // Keeps this value when no line holds text, so the second pass then strips all leading blanks.
    int indentation = INT_MAX;
    for (int i = start; i < length;) {
        int column = 0;
        while (i < length && isBlank(text[i])) {
            column = advance(text[i++], column);
        }
        if (i < length && text[i] != '\n' && column < indentation) {
            indentation = column;
        }
        while (i < length && text[i] != '\n') {
            ++i;
        }
        ++i;
    }

    std::string filtered;
    filtered.reserve(static_cast<std::size_t>(length));
    for (int i = start; i < length;) {
        int column = 0;
        while (i < length && isBlank(text[i]) && column < indentation) {
            column = advance(text[i++], column);
        }
        while (i < length && text[i] != '\n') {
            filtered += text[i++];
        }
        // A last line without a line feed gets none added.
        if (i < length) {
            filtered += text[i++];
        }
    }
    String::operator=(String(filtered.data(), static_cast<int>(filtered.size())));
}
