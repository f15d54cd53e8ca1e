// The property differences of one item declaration of two item keepers.
#pragma once

#include "content/PropertyDiff.h"
#include "orb/ORB_Sequence.h"
#include "repository/WorkItem_handle.h"

class ItemPropertyDiff {
public:
    WorkItem workItem;
    ORB_Sequence<PropertyDiff> differences;
};

ORB_ostream& operator<<(ORB_ostream& s, const ItemPropertyDiff& r);
ORB_istream& operator>>(ORB_istream& s, ItemPropertyDiff& r);
