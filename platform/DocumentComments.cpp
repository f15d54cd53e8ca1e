/*
 * Turns free text into PostScript comment lines and rewrites a finished document's header box from
 * the boxes of its pages. A comment line is the keyword, a blank and the encoded text, which gets
 * whatever length the keyword leaves. The box pass works on the whole document in memory: it finds
 * the header's end, folds every readable page box after it into one, and replaces the header's
 * values once at the end. Nothing is kept between calls.
 */
#include "platform/DocumentComments.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

bool plain(unsigned char c) {
    return c >= 0x20 && c < 0x7f;
}

// Four decimal numbers, each after any white space, as "%ld %ld %ld %ld"
// reads them; strtol reads no further than the numbers, where sscanf would
// measure all the text that follows them.
bool readNumbers(const char* text, long (&values)[4]) {
    for (long& value : values) {
        char* end = nullptr;
        value = std::strtol(text, &end, 10);
        // No digits were found, so "(atend)" in place of numbers makes the whole read fail.
        if (end == text)
            return false;
        text = end;
    }
    return true;
}

} // namespace

std::string commentText(const std::string& text, std::size_t longest) {
    // A plain text that starts with "(" would read as a PostScript string, so it is written as
    // one, with its parentheses escaped.
    bool asString = !text.empty() && text.front() == '(';
    for (unsigned char c : text)
        asString = asString || c >= 0x7f;
    std::string out;
    if (!asString) {
        for (unsigned char c : text)
            out += plain(c) ? static_cast<char>(c) : ' ';
        return out.substr(0, longest);
    }
    static const char octal[] = "01234567";
    out = "(";
    for (unsigned char c : text) {
        std::string one;
        if (c == '(' || c == ')' || c == '\\') {
            one = {'\\', static_cast<char>(c)};
        } else if (plain(c)) {
            one = static_cast<char>(c);
        } else if (c < 0x20) {
            one = ' ';
        } else {
            // Three octal digits, two, three and three bits: 0xE9 gives 3, 5 and 1, so "\351".
            one = {'\\', octal[c >> 6], octal[(c >> 3) & 7], octal[c & 7]};
        }
        // The 1 keeps room for the closing parenthesis; stopping before `one` is added never
        // splits an escape.
        if (longest != std::string::npos && out.size() + one.size() + 1 > longest)
            break;
        out += one;
    }
    return out + ")";
}

std::string commentLine(const std::string& keyword, const std::string& text) {
    constexpr std::size_t longestLine = 255;
    const std::size_t room =
        keyword.size() + 1 < longestLine ? longestLine - keyword.size() - 1 : 0;
    return keyword + " " + commentText(text, room);
}

std::string withDocumentBox(std::string document) {
    const std::size_t headerEnd = document.find("\n%%EndComments\n");
    const std::string header = "\n%%BoundingBox: ";
    // Searching backwards from the header's end takes the header's last box line and ignores any
    // in the body.
    const std::size_t line = document.rfind(header, headerEnd);
    if (headerEnd == std::string::npos || line == std::string::npos)
        return document;
    long box[4] = {0, 0, 0, 0};
    bool found = false;
    const std::string page = "\n%%PageBoundingBox: ";
    for (std::size_t at = document.find(page, headerEnd); at != std::string::npos;
         at = document.find(page, at + 1)) {
        long values[4];
        if (!readNumbers(document.c_str() + at + page.size(), values))
            continue;
        // The first box is taken as it is, since the zeros in `box` would distort the union. After
        // that the lower left corner takes minima and the upper right maxima: 10 10 50 50 with 0
        // 20 80 40 gives 0 10 80 50.
        for (int i = 0; i < 4; ++i)
            box[i] = !found  ? values[i]
                     : i < 2 ? std::min(box[i], values[i])
                             : std::max(box[i], values[i]);
        found = true;
    }
    if (!found)
        return document;
    const std::size_t valuesStart = line + header.size();
    const std::size_t valuesEnd = document.find('\n', valuesStart);
    document.replace(valuesStart, valuesEnd - valuesStart,
                     std::to_string(box[0]) + " " + std::to_string(box[1]) + " " +
                         std::to_string(box[2]) + " " + std::to_string(box[3]));
    return document;
}

} // namespace platform
