// Level paths: parsing, editing and the text form. See LevelPath.h.
#include "context/LevelPath.h"

#include <cstring>

#include "foundation/ExceptionHandler.h"

LevelPath::LevelPath() = default;

LevelPath::LevelPath(const String& text) {
    parse(text);
}

// Every slot is copied, even names above the depth that a shortened path left behind; `depth_`
// alone decides which ones count.
LevelPath::LevelPath(const LevelPath& other) : RTTI(other), depth_(other.depth_) {
    for (int i = 0; i <= maxDepth; ++i)
        names_[i] = other.names_[i];
}

LevelPath& LevelPath::operator=(const LevelPath& other) {
    if (this != &other) {
        depth_ = other.depth_;
        for (int i = 0; i <= maxDepth; ++i)
            names_[i] = other.names_[i];
    }
    return *this;
}

LevelPath::~LevelPath() = default;

void* LevelPath::castTo(const std::type_info& type) {
    return RTTI::castThrough<LevelPath, RTTI>(this, type);
}

// Text before the first "/" is dropped and empty names are kept: "ab/c" gives the one name "c",
// and "/a//b" gives "a", "" and "b".
int LevelPath::parse(const String& text) {
    int at = text.indexOf('/');
    if (at < 0) {
        if (text.length() == 0) {
            depth_ = 0;
            return 0;
        }
        currentExceptionHandler().add(ERROR, 115002) << text;
        return -1;
    }
    // Collected apart first, so that the path changes only as a whole.
    String found[maxDepth + 1];
    int n = 0;
    const int length = static_cast<int>(text.length());
    while (at >= 0) {
        const int start = at + 1;
        ++n;
        // Ending the search at the sixth name also ends the loop, so n never passes the last index
        // of `found`.
        const int next = n == maxDepth ? -1 : text.indexOf('/', static_cast<unsigned>(start));
        const int end = next < 0 ? length : next;
        found[n] = String(text.chars() + start, end - start);
        at = next;
    }
    depth_ = n;
    for (int i = 1; i <= n; ++i)
        names_[i] = found[i];
    return 0;
}

int LevelPath::append(const String& name) {
    if (depth_ == maxDepth) {
        currentExceptionHandler().add(ERROR, 115005) << name;
        return -1;
    }
    // The depth grows first because names start at index 1: at depth 2 the new name goes to index
    // 3.
    names_[++depth_] = name;
    return 0;
}

LevelPath& LevelPath::operator+=(const String& name) {
    append(name);
    return *this;
}

int LevelPath::removeTail() {
    if (depth_ == 0) {
        currentExceptionHandler().add(ERROR, 115004);
        return -1;
    }
    // The name stays in its slot, out of reach of `holds`, until an append or a parse overwrites
    // it.
    --depth_;
    return 0;
}

void LevelPath::outsideError(int level) {
    currentExceptionHandler().add(ERROR, 115009) << levelName(level);
}

String LevelPath::nameAt(int level) const {
    if (!holds(level)) {
        outsideError(level);
        return String();
    }
    return names_[level];
}

int LevelPath::changeAt(int level, const String& name) {
    if (!holds(level)) {
        outsideError(level);
        return -1;
    }
    names_[level] = name;
    return 0;
}

LevelPath& LevelPath::changeTail(const String& name) {
    // The result is dropped, so a caller learns of a failure only from the posted message.
    changeAt(depth_, name);
    return *this;
}

LevelPath LevelPath::parent() const {
    LevelPath shorter(*this);
    shorter.removeTail();
    return shorter;
}

LevelPath LevelPath::prefix(int n) const {
    LevelPath shorter(*this);
    // A negative n is ignored and gives the whole path, while 0 gives the empty one; at depth 4,
    // prefix(2) keeps levels 1 and 2.
    if (n >= 0 && n < depth_)
        shorter.depth_ = n;
    return shorter;
}

// Names are joined without escaping, so a "/" inside a name looks like a level boundary when the
// text is parsed again.
String LevelPath::asString() const {
    String text;
    for (int i = 1; i <= depth_; ++i) {
        text += '/';
        text += names_[i];
    }
    return text;
}

int LevelPath::compare(const LevelPath& other) const {
    // Only the texts count, not the depths: a single level named "a/b" equals the two levels "a"
    // and "b".
    return std::strcmp(asString().chars(), other.asString().chars());
}

String LevelPath::levelName(int level) {
    static const char* const words[] = {"Corporate",    "Project",       "ConfigVersion",
                                        "PhaseVersion", "SystemVersion", "FileVersion"};
    return level >= 1 && level <= maxDepth ? String(words[level - 1]) : String("Invalid");
}
