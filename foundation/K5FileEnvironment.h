// A table of configuration variables read from one configuration file (the
// user file, or any file a script names).
#pragma once

#include "foundation/K5Environment.h"
#include "foundation/PathName.h"

class K5FileEnvironment : public K5Environment {
public:
    K5FileEnvironment();
    explicit K5FileEnvironment(const PathName& path);

    // Clears the table, then reads `path`; -1 when it cannot be opened.
    int load() override;

    // Writes every variable, sorted by name, one "name=value;RW" line each
    // (the kind is always written as RW). A variable that this format cannot
    // hold so that it reads back the same (a value with ";" or a line end or
    // beginning with white space, a name that is no setting name) is left out
    // with a WARNING. The file is replaced only when it was written whole.
    // -1 when the file cannot be written, else 0.
    int write(const PathName& path) const;

    PathName path;
};
