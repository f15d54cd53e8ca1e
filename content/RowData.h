// A matrix row with its properties, items and cells, as a row-data load
// answers it.
#pragma once

#include "content/CellData.h"
#include "repository/Row_handle.h"

class RowData {
public:
    Row row;
    ORB_Sequence<PropertyValue> properties;
    ORB_Sequence<Item> items;
    ORB_Sequence<CellData> cells;
};

ORB_ostream& operator<<(ORB_ostream& s, const RowData& r);
ORB_istream& operator>>(ORB_istream& s, RowData& r);
