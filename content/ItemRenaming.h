// What reads the repository's list of the items a renaming of references
// replaced.
#pragma once

#include "orb/ORB_Sequence.h"
#include "repository/Item_handle.h"

class ItemChange;

// The successor of `item` by the first change whose old identifier is the
// item's (a nil item has the nil identifier); nil when none names it.
Item findChangedItem(const Item& item, const ORB_Sequence<ItemChange>& changes);
