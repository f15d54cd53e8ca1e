// A matrix cell with the properties and items the server delivers with it.
#pragma once

#include "orb/ORB_Sequence.h"
#include "repository/Cell_handle.h"
#include "repository/Item_handle.h"
#include "repository/PropertyValue_handle.h"

class CellData {
public:
    Cell cell;
    ORB_Sequence<PropertyValue> properties;
    ORB_Sequence<Item> items;
};

ORB_ostream& operator<<(ORB_ostream& s, const CellData& r);
ORB_istream& operator>>(ORB_istream& s, CellData& r);
