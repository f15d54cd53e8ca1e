// The item that an item reference of a save refers to now, as the server
// answers every content and property save.
#pragma once

#include "orb/OBID.h"

class ORB_istream;
class ORB_ostream;

class ItemDelta {
public:
    OBID itemId;
    OBID itemRefId;
};

ORB_ostream& operator<<(ORB_ostream& s, const ItemDelta& r);
ORB_istream& operator>>(ORB_istream& s, ItemDelta& r);
