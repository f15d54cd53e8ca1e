// `TclREClass`, the script class "REClass". A class of a run.
#pragma once

#include "reveng/REClass.h"
#include "reveng/TclREWrapper.h"

class TclREClass : public TclREWrapper<TclREClass, REClass> {
public:
    using TclREWrapper::TclREWrapper;
};
