// Path text helpers: separator normalisation, joining, the network-path
// split and the directory / last-component rules.
#include "foundation/PathText.h"

#include <cstring>

String normalizePathText(const char* text) {
    if (text == nullptr)
        return String();
    return normalizePathText(String(text));
}

String normalizePathText(const String& text) {
    if (text.indexOf('\\', 0) < 0)
        return text;
    String result(text.chars(), static_cast<int>(text.length()));
    for (unsigned i = 0; i < result.length(); ++i)
        if (result[i] == '\\')
            result[i] = pathSeparator;
    return result;
}

void appendPathPart(String& path, const char* part) {
    if (part == nullptr)
        return;
    const bool pathEnds = path.length() > 0 && isPathSeparator(path.chars()[path.length() - 1]);
    if (isPathSeparator(*part)) {
        if (pathEnds)
            ++part;
    } else if (!pathEnds) {
        path += pathSeparator;
    }
    path += normalizePathText(part);
}

String joinPathTextList(const char* const* parts, std::size_t count) {
    if (count == 0 || parts[0] == nullptr)
        return String();
    String result = normalizePathText(parts[0]);
    for (std::size_t i = 1; i < count && parts[i] != nullptr; ++i)
        appendPathPart(result, parts[i]);
    return result;
}

namespace {

// Position of the first separator at or after `from`, or -1.
int separatorFrom(const char* text, int from) {
    for (int i = from; text[i] != '\0'; ++i)
        if (isPathSeparator(text[i]))
            return i;
    return -1;
}

// Where the part of `path` after a network prefix begins: 0 for a text that
// is not a network path, the length for one without a separator after the
// host, else the position of the separator that ends the share (or the end).
int examinedFrom(const char* text, int length) {
    if (!(isPathSeparator(text[0]) && isPathSeparator(text[1])))
        return 0;
    int hostEnd = separatorFrom(text, 2);
    if (hostEnd < 0)
        return length;
    int shareEnd = separatorFrom(text, hostEnd + 1);
    return shareEnd < 0 ? length : shareEnd;
}

// The last separator at or after `from`, or -1.
int lastSeparatorFrom(const char* text, int length, int from) {
    for (int i = length - 1; i >= from; --i)
        if (isPathSeparator(text[i]))
            return i;
    return -1;
}

} // namespace

int splitUNC(const String& path, String& host, String& share, String& rest) {
    const char* text = path.chars();
    if (!(isPathSeparator(text[0]) && isPathSeparator(text[1])))
        return 0;
    int hostEnd = separatorFrom(text, 2);
    if (hostEnd < 0)
        return 1;
    int shareEnd = separatorFrom(text, hostEnd + 1);
    host = String(text + 2, hostEnd - 2);
    if (shareEnd < 0) {
        share = String(text + hostEnd + 1);
        rest = String();
    } else {
        share = String(text + hostEnd + 1, shareEnd - hostEnd - 1);
        rest = normalizePathText(text + shareEnd);
    }
    return 1;
}

int firstSeparator(const String& path) {
    return separatorFrom(path.chars(), 0);
}

int lastSeparator(const String& path) {
    return lastSeparatorFrom(path.chars(), static_cast<int>(path.length()), 0);
}

String directoryOf(const String& path) {
    const String text = normalizePathText(path);
    const int length = static_cast<int>(text.length());
    const int from = examinedFrom(text.chars(), length);
    const int last = lastSeparatorFrom(text.chars(), length, from);
    if (from > 0) {
        // Network path: the prefix stands for both "." and "/".
        if (last <= from)
            return String(text.chars(), from);
        return String(text.chars(), last);
    }
    if (last < 0)
        return String(".");
    if (last == 0)
        return String("/");
    return String(text.chars(), last);
}

String lastComponent(const String& path) {
    const String text = normalizePathText(path);
    const int length = static_cast<int>(text.length());
    const int from = examinedFrom(text.chars(), length);
    const int last = lastSeparatorFrom(text.chars(), length, from);
    if (last < 0)
        return text;
    // A lone leading separator is the root. On a network path the separator
    // at the start of the examined part only ends the share, so what follows
    // it is the component.
    if (last == 0)
        return String("/");
    return String(text.chars() + last + 1);
}
