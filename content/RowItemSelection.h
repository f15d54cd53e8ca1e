// One selection of a matrix row-data load: the three words a script gives,
// whose meaning is the server's.
#pragma once

#include "foundation/String.h"

class ORB_istream;
class ORB_ostream;

class RowItemSelection {
public:
    String name;
    String type;
    int scope = 0;
};

ORB_ostream& operator<<(ORB_ostream& s, const RowItemSelection& r);
ORB_istream& operator>>(ORB_istream& s, RowItemSelection& r);
