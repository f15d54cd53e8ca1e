// `TclREParam`, the script class "REParam". A parameter of a method.
#pragma once

#include "reveng/REParam.h"
#include "reveng/TclREWrapper.h"

class TclREParam : public TclREWrapper<TclREParam, REParam> {
public:
    using TclREWrapper::TclREWrapper;
};
