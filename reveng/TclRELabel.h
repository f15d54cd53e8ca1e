// `TclRELabel`, the script class "RELabel". A label of a component.
#pragma once

#include "reveng/RELabel.h"
#include "reveng/TclREWrapper.h"

class TclRELabel : public TclREWrapper<TclRELabel, RELabel> {
public:
    using TclREWrapper::TclREWrapper;
};
