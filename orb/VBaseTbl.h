// VBaseTbl: the identity set of proxy parts already read from one packed
// image, so that the section of a virtual base shared by several bases is
// read once per image. It only names the parts: clearing or destroying it
// never deletes them.
#pragma once

#include "foundation/GenericIdentSet.h"

class VBaseTbl : public GenericIdentSet {
public:
    // 16 slots.
    VBaseTbl() : GenericIdentSet(8) {}
};
