#include "platform/DocumentComments.h"

namespace platform {

namespace {

bool plain(unsigned char c) {
    return c >= 0x20 && c < 0x7f;
}

} // namespace

std::string commentText(const std::string& text, std::size_t longest) {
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
            one = {'\\', octal[c >> 6], octal[(c >> 3) & 7], octal[c & 7]};
        }
        if (longest != std::string::npos && out.size() + one.size() + 1 > longest)
            break;
        out += one;
    }
    return out + ")";
}

std::string commentLine(const std::string& keyword, const std::string& text) {
    constexpr std::size_t longestLine = 255;
    const std::size_t room = keyword.size() + 1 < longestLine ? longestLine - keyword.size() - 1 : 0;
    return keyword + " " + commentText(text, room);
}

} // namespace platform
