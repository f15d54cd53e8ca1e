// `TclREGrSegment`, the script class "REGrSegment". A bend point made by a script.
#pragma once

#include "reveng/REGrSegment.h"
#include "reveng/TclREWrapper.h"

class TclREGrSegment : public TclREWrapper<TclREGrSegment, REGrSegment> {
public:
    using TclREWrapper::TclREWrapper;
};
