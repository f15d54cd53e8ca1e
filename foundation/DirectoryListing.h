// The names in a directory as a list of texts, for scripts ("BasicFS::readDir")
// and for code that walks a directory itself.
#pragma once

#include "foundation/CVList.h"
#include "foundation/Location.h"
#include "foundation/String.h"

// Replaces the elements of `names` (deleting the old ones) by new `String`s
// holding the entry names of `location`, sorted by their bytes when `sorted`
// is set. Returns 0, or -1 after the system error and ERROR 11026 (the
// location) when the directory cannot be read; `names` is then untouched.
int listDirectory(const Location& location, CVList<String>& names, int sorted);
