// One property in which two objects differ: the value on each side and the
// property's name.
#pragma once

#include "foundation/String.h"
#include "repository/PropertyValue_handle.h"

class PropertyDiff {
public:
    PropertyValue first;
    PropertyValue second;
    String text;
};

ORB_ostream& operator<<(ORB_ostream& s, const PropertyDiff& r);
ORB_istream& operator>>(ORB_istream& s, PropertyDiff& r);
