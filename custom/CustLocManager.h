// `CustLocManager`, one layer's frame of a definition: the locations in force
// while it is the top frame, and the members its layer added. It owns
// neither.
#pragma once

#include "foundation/CVList.h"

class CustDefinition;
class CustLocation;

struct CustLocManager {
    CVList<CustLocation> locations;
    CVList<CustDefinition> addedMembers;
};
