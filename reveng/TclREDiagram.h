// `TclREDiagram`, the script class "REDiagram". A reverse-engineering run.
#pragma once

#include "reveng/REDiagram.h"
#include "reveng/TclREWrapper.h"

class TclREDiagram : public TclREWrapper<TclREDiagram, REDiagram> {
public:
    using TclREWrapper::TclREWrapper;
};
