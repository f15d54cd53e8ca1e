// `TclREGrModel`, the script class "REGrModel". A layout model made by a script.
#pragma once

#include "reveng/REGrModel.h"
#include "reveng/TclREWrapper.h"

class TclREGrModel : public TclREWrapper<TclREGrModel, REGrModel> {
public:
    using TclREWrapper::TclREWrapper;
};
