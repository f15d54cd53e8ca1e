// Location: construction with separator normalisation, joining, and the
// relative / absolute rules.
#include "foundation/Location.h"

#include "foundation/PathText.h"
#include "platform/CurrentDirectory.h"

#include <ostream>
#include <string>

namespace {

String locationText(const String& text) {
    if (text.length() == 0)
        return String(".");
    return normalizePathText(text);
}

} // namespace

Location::Location() : String(".") {}

Location::Location(const char* text) : String(locationText(String(text))) {}

Location::Location(const String& text) : String(locationText(text)) {}

Location& Location::operator=(const char* text) {
    String::operator=(locationText(String(text)));
    return *this;
}

Location& Location::operator=(const String& text) {
    String::operator=(locationText(text));
    return *this;
}

Location& Location::append(const Location& relative) {
    const char* r = relative.chars();
    if (r[0] == '.' && r[1] == '\0')
        return *this;
    if (length() == 0)
        (void)(*this)[length() - 1]; // the index error of an empty location
    if (r[0] == '.' && isPathSeparator(r[1]))
        ++r;
    // `relative` may be this very location: copy its text before growing.
    const String part(r);
    appendPathPart(*this, part.chars());
    return *this;
}

Location operator+(const Location& left, const Location& right) {
    Location result(left);
    result.append(right);
    return result;
}

bool Location::isRelative() const {
    const char* text = chars();
    if (isPathSeparator(text[0]))
        return false; // a network path or one from the root
    if (text[0] != '\0' && text[1] == ':' && isPathSeparator(text[2]))
        return false;
    return true;
}

int Location::makeAbsolute() {
    if (!isRelative())
        return 0;
    std::string current;
    if (!platform::currentDirectory(current))
        return -1;
    String absolute(current.c_str());
    const char* text = chars();
    if (text[0] == '.' && text[1] == '\0') {
        // the current directory alone
    } else if (text[0] == '.' && isPathSeparator(text[1])) {
        appendPathPart(absolute, text + 1);
    } else {
        appendPathPart(absolute, text);
    }
    String::operator=(absolute);
    return 0;
}

std::ostream& operator<<(std::ostream& out, const Location& location) {
    return out << location.chars();
}
