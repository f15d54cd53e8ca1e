// `TclREGrConn`, the script class "REGrConn". A connector made by a script.
#pragma once

#include "reveng/REGrConn.h"
#include "reveng/TclREWrapper.h"

class TclREGrConn : public TclREWrapper<TclREGrConn, REGrConn> {
public:
    using TclREWrapper::TclREWrapper;
};
