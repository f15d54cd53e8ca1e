// The configuration layer of one repository level (2 project .. 5 system
// version): the variables of the level object's custom file "k5env" of type
// "k5env", as the global client context finds it. The part remembers the
// level object it was read for, so that a refresh reads again only after
// the context moved to another object at that level.
#pragma once

#include "foundation/K5Environment.h"
#include "repository/CustomLevelVersion_handle.h"

#include <cstdint>

class K5LevelEnvPart : public K5Environment {
public:
    explicit K5LevelEnvPart(int32_t level);

    // Empties the part; with a level object, brings its file to a temporary
    // file, reads it and removes it. 0 with no object; -1 when the file
    // cannot be brought (the part stays empty); else the read's result.
    int load() override;
    // 1 after a load because the global context's object of the level is
    // another than the kept one; 0 when it is the same (or both are nil).
    int refresh();

    int32_t level;
    CustomLevelVersion levelObject;
};
