// `OpenLocation`, a place of the "open" database: the common fields and an
// item type (empty means any).
#pragma once

#include "custom/CustLocation.h"

class OpenLocation : public CustLocation {
public:
    void* castTo(const std::type_info& type) override;
    int matches(const CustLocation* stored) const override;

    String itemType;
};
