// `TclREObject`, the script class "REObject". Object of the reverse-engineering model without a
// part of its own.
#pragma once

#include "reveng/REObject.h"
#include "reveng/TclREWrapper.h"

class TclREObject : public TclREWrapper<TclREObject, REObject> {
public:
    using TclREWrapper::TclREWrapper;
};
