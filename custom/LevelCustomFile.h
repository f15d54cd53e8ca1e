// Reading the custom file of a repository level: it is copied into a
// temporary file (created exclusively, removed whether the read succeeded
// or not) and read from there.
#pragma once

#include "foundation/PathName.h"
#include "foundation/String.h"

#include <functional>

class CustomLevelVersion;

// 0 when the level has no custom file of that name and type, else what
// `read` answers for the copy; 1 when the look-up failed (its messages
// posted), or after 221001 (customLevel) when the copy failed.
int readLevelCustomFile(const CustomLevelVersion& level, const String& name, const String& type,
                        const char* prefix, int customLevel,
                        const std::function<int(const PathName&)>& read);
