// `LevelPath`, a position in the repository hierarchy named by up to six
// texts, from the corporate (level 1) down to a file version (level 6): level
// names for the client context's position, or object id texts for the same
// position by identity. A plain value: it never contacts the server. Copying
// copies seven shared strings. Failures post ERROR messages of module 115 and
// leave the path unchanged; nothing throws.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class LevelPath : public virtual RTTI {
public:
    static constexpr int maxDepth = 6;

    // The empty path.
    LevelPath();
    // The empty path, then parse (a bad text leaves it empty and posts 115002).
    explicit LevelPath(const String& text);
    LevelPath(const LevelPath& other);
    LevelPath& operator=(const LevelPath& other);
    ~LevelPath() override;
    void* castTo(const std::type_info& type) override;

    // "/" starts each name; the sixth name takes the rest of the text, so
    // "/1/2/3/4/5/6/7" has the sixth name "6/7". The empty text is the empty
    // path. A non-empty text without "/" posts 115002 (the text), -1, and the
    // path stays as it was.
    int parse(const String& text);

    int depth() const { return depth_; }
    // At depth 6: 115005 (the name), -1.
    int append(const String& name);
    LevelPath& operator+=(const String& name);
    // At depth 0: 115004, -1.
    int removeTail();
    void clear() { depth_ = 0; }

    // Level i outside 1..depth: 115009 (the level word of i), the empty text.
    String nameAt(int level) const;
    // The same check, then -1.
    int changeAt(int level, const String& name);
    // At depth 0: 115009 ("Invalid").
    LevelPath& changeTail(const String& name);

    // One level shorter; an empty path gives 115004 and an empty path.
    LevelPath parent() const;
    // The first n levels (all of them when n is not below the depth).
    LevelPath prefix(int n) const;

    // "/" and the name of each level in turn; "" for the empty path.
    String asString() const;
    operator String() const { return asString(); }

    // By the bytes of the text forms, so a path orders before every path it
    // begins.
    int compare(const LevelPath& other) const;
    bool operator==(const LevelPath& other) const { return compare(other) == 0; }
    bool operator!=(const LevelPath& other) const { return compare(other) != 0; }

    // "Corporate", "Project", "ConfigVersion", "PhaseVersion",
    // "SystemVersion", "FileVersion" for 1..6; "Invalid" for any other.
    static String levelName(int level);

private:
    bool holds(int level) const { return level >= 1 && level <= depth_; }
    // 115009 with the level word of level.
    static void outsideError(int level);

    int depth_ = 0;
    // Index 0 is never used, so that a level number is its index.
    String names_[maxDepth + 1];
};
