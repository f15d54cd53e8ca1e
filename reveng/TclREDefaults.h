// `TclREDefaults`, the script class "REDefaults". A handle on the layout settings.
#pragma once

#include "reveng/REDefaults.h"
#include "reveng/TclREWrapper.h"

class TclREDefaults : public TclREWrapper<TclREDefaults, REDefaults> {
public:
    using TclREWrapper::TclREWrapper;
};
