// An item that a renaming of references replaced, and its successor.
#pragma once

#include "orb/OBID.h"

class ORB_istream;
class ORB_ostream;

class ItemChange {
public:
    OBID oldItem;
    OBID newItem;
};

ORB_ostream& operator<<(ORB_ostream& s, const ItemChange& r);
ORB_istream& operator>>(ORB_istream& s, ItemChange& r);
