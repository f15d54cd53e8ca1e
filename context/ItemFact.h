// `ItemFact`, the fact of one item type that a label's text can name: the
// scope that every item reference of that type made by such a label gets.
#pragma once

#include "foundation/String.h"

#include <cstdint>

class ItemFact {
public:
    // The long name of `type`, or the empty text.
    String longName() const;

    // Item type code ("cl", "de", "pe", "st", "rs"), the key in the label
    // fact.
    String type;
    // 0 phase, 1 system, 2 file, 3 none.
    int32_t scope = 3;
    // A second code of the tables; nothing reads it.
    int32_t auxCode = 0;
};
