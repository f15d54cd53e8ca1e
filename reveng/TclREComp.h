// `TclREComp`, the script class "REComp". A plain component of a run.
#pragma once

#include "reveng/REComp.h"
#include "reveng/TclREWrapper.h"

class TclREComp : public TclREWrapper<TclREComp, REComp> {
public:
    using TclREWrapper::TclREWrapper;
};
