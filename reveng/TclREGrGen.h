// `TclREGrGen`, the script class "REGrGen". A generalization rake made by a script.
#pragma once

#include "reveng/REGrGen.h"
#include "reveng/TclREWrapper.h"

class TclREGrGen : public TclREWrapper<TclREGrGen, REGrGen> {
public:
    using TclREWrapper::TclREWrapper;
};
