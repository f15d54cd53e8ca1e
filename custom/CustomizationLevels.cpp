// The customization level arithmetic: see CustomizationLevels.h.
#include "custom/CustomizationLevels.h"

#include "context/LevelPath.h"

namespace {
// The name a path gives at a depth, "NONE" where it is too short (asking
// the path itself would post a message).
String nameOrNone(const LevelPath& path, int depth) {
    return depth >= 1 && depth <= path.depth() ? path.nameAt(depth) : String("NONE");
}
} // namespace

int customLevelOf(const LevelPath& path) {
    const int depth = path.depth();
    return depth >= 1 && depth <= 5 ? depth - 1 : noCustomLevel;
}

int depthOfCustomLevel(int level) {
    return level >= 0 && level <= 4 ? level + 1 : 0;
}

int nextCustomLevel(int level) {
    if (level >= 0 && level <= 3)
        return level + 1;
    return level == noCustomLevel ? 0 : noCustomLevel;
}

int nextDepth(int depth) {
    return depth == 6 ? 6 : depth + 1;
}

int sameNameAtDepth(const LevelPath& a, const LevelPath& b, int depth) {
    return nameOrNone(a, depth) == nameOrNone(b, depth) ? 1 : 0;
}

int sameNameAtCustomLevel(const LevelPath& a, const LevelPath& b, int level) {
    return sameNameAtDepth(a, b, depthOfCustomLevel(level));
}
