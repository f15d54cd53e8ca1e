// `TclREGrGenConn`, the script class "REGrGenConn". A rake-to-subclass connection made by a script.
#pragma once

#include "reveng/REGrGenConn.h"
#include "reveng/TclREWrapper.h"

class TclREGrGenConn : public TclREWrapper<TclREGrGenConn, REGrGenConn> {
public:
    using TclREWrapper::TclREWrapper;
};
