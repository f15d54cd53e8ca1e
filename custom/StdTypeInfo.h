// `StdTypeInfo`, one record of the standard types: a name and the inclusive
// ranges its first and its second index admit.
#pragma once

#include "foundation/String.h"

#include <cstdint>

struct StdTypeInfo {
    String name;
    int32_t lowIndex1 = 0;
    int32_t highIndex1 = 0;
    int32_t lowIndex2 = 0;
    int32_t highIndex2 = 0;
};
