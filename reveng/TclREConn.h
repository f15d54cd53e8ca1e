// `TclREConn`, the script class "REConn". A connection between two classes.
#pragma once

#include "reveng/REConn.h"
#include "reveng/TclREWrapper.h"

class TclREConn : public TclREWrapper<TclREConn, REConn> {
public:
    using TclREWrapper::TclREWrapper;
};
