// `TclREGrClass`, the script class "REGrClass". A class box made by a script.
#pragma once

#include "reveng/REGrClass.h"
#include "reveng/TclREWrapper.h"

class TclREGrClass : public TclREWrapper<TclREGrClass, REGrClass> {
public:
    using TclREWrapper::TclREWrapper;
};
