// The customization levels and their arithmetic, shared by the module
// handler and the customization-file handlers. Level 0 is the corporate,
// where the installation's files count; 1 to 4 are the project,
// configuration version, phase version and system version; 5 is the user's
// own file (an index of the per-level lists only); 6 is none. A level is the
// level-path depth minus 1 for depths 1 to 5.
#pragma once

class LevelPath;

inline constexpr int noCustomLevel = 6;
inline constexpr int userCustomLevel = 5;

// Depths 1..5 give 0..4; 0 and 6 give 6.
int customLevelOf(const LevelPath& path);
// Levels 0..4 give depths 1..5; any other value 0.
int depthOfCustomLevel(int level);
// 0..3 give 1..4, 6 gives 0, any other value 6.
int nextCustomLevel(int level);
// depth + 1, except that 6 stays 6.
int nextDepth(int depth);
// 1 when the two paths name the same level at the depth (exact text); a path
// shorter than the depth counts as naming "NONE" there.
int sameNameAtDepth(const LevelPath& a, const LevelPath& b, int depth);
int sameNameAtCustomLevel(const LevelPath& a, const LevelPath& b, int level);
