// PathName: splitting a path text into its parts and building it back.
#include "foundation/PathName.h"

#include "foundation/PathText.h"

#include <vector>

PathName::PathName() = default;

PathName::PathName(const PathName& other)
    : dir_(other.dir_), base_(other.base_), ext_(other.ext_) {}

PathName::PathName(const Location& dir, const String& base, const String& ext)
    : dir_(dir), base_(base), ext_(ext) {}

PathName::PathName(const String& base, const String& ext) : base_(base), ext_(ext) {}

PathName::PathName(const char* text) {
    const String path = normalizePathText(text);
    if (path.length() == 0)
        return;
    const char* chars = path.chars();
    const int length = static_cast<int>(path.length());
    const int last = lastSeparator(path);
    if (last == 0)
        dir_ = Location("/");
    else if (last > 0)
        dir_ = Location(String(chars, last));
    const char* name = chars + last + 1;
    const String part(name);
    // "a/b.c/d.tar.gz" splits into "a/b.c", "d.tar" and "gz". Searching only the part behind the
    // separator keeps dots in directory names out of it. ".profile" becomes an empty base name
    // with the extension "profile".
    const int dot = part.lastIndexOf('.', static_cast<unsigned>(-1));
    if (chars[length - 1] == '.' || dot < 0) {
        base_ = part;
    } else {
        base_ = String(name, dot);
        ext_ = String(name + dot + 1);
    }
    // The text as given can differ from a rebuilt one: "x.c" reads "x.c" here, but a copy of this
    // path name, or this one after setExtension(), gets the directory "." in front, as in "./x.c".
    fullText_ = path;
    hasFullText_ = true;
}

PathName::PathName(ListTag, std::initializer_list<const char*> texts) {
    std::vector<const char*> parts;
    for (const char* text : texts) {
        if (text == nullptr)
            break;
        parts.push_back(text);
    }
    const std::size_t n = parts.size();
    if (n < 2) {
        // Fewer than two texts name no file: the one text is a base name.
        if (n == 1)
            base_ = String(parts[0]);
        return;
    }
    if (n >= 3) {
        dir_ = Location(parts[0]);
        // For "usr", "share", "doc", "readme", "txt", n is 5 and i runs over 1 and 2, appending
        // "share" and "doc". With just two texts the directory keeps its default.
        for (std::size_t i = 1; i + 2 < n; ++i)
            dir_.append(Location(parts[i]));
    }
    base_ = String(parts[n - 2]);
    ext_ = String(parts[n - 1]);
}

PathName& PathName::operator=(const PathName& other) {
    if (this != &other) {
        dir_ = other.dir_;
        base_ = other.base_;
        ext_ = other.ext_;
        // The kept text is dropped, not copied, which also ends the validity of a pointer obtained
        // earlier from fullName().
        fullText_ = String();
        hasFullText_ = false;
    }
    return *this;
}

void PathName::setExtension(const String& ext) {
    hasFullText_ = false;
    ext_ = ext;
}

int PathName::makeAbsolute() {
    hasFullText_ = false;
    return dir_.makeAbsolute();
}

// Although const, the first call after a change writes the mutable text, so threads sharing one
// path name must not make that call at the same time.
const char* PathName::fullName() const {
    if (!hasFullText_) {
        String text(dir_);
        if (base_.length() > 0 || ext_.length() > 0) {
            const unsigned n = text.length();
            const char last = n > 0 ? text.chars()[n - 1] : '\0';
            // An empty directory gets no separator, which would otherwise turn a relative name
            // into one under the root.
            if (n > 0 && !isPathSeparator(last) && last != ':')
                text += pathSeparator;
            text += base_;
            if (ext_.length() > 0) {
                text += '.';
                text += ext_;
            }
        }
        fullText_ = text;
        hasFullText_ = true;
    }
    return fullText_.chars();
}

String PathName::fileName() const {
    if (ext_.length() == 0)
        return base_;
    String name(base_);
    name += '.';
    name += ext_;
    return name;
}

String PathName::pathWithoutExtension() const {
    String path(dir_);
    // With an empty base name, appendPathPart() would still add a trailing separator.
    if (base_.length() > 0)
        appendPathPart(path, base_.chars());
    return path;
}

// Exclusive or ignores order, so "a.b" and "b.a" in one directory hash alike; equal hashes do not
// mean equal paths.
int hashPathName(const PathName& path) {
    String dir(path.dir());
    String base(path.base());
    String ext(path.ext());
    dir.toLower();
    base.toLower();
    ext.toLower();
    return hashString(dir.chars()) ^ hashString(base.chars()) ^ hashString(ext.chars());
}
