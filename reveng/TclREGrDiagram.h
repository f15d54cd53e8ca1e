// `TclREGrDiagram`, the script class "REGrDiagram". A generated diagram made by a script.
#pragma once

#include "reveng/REGrDiagram.h"
#include "reveng/TclREWrapper.h"

class TclREGrDiagram : public TclREWrapper<TclREGrDiagram, REGrDiagram> {
public:
    using TclREWrapper::TclREWrapper;
};
