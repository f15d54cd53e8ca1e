// `TclREGen`, the script class "REGen". A generalization.
#pragma once

#include "reveng/REGen.h"
#include "reveng/TclREWrapper.h"

class TclREGen : public TclREWrapper<TclREGen, REGen> {
public:
    using TclREWrapper::TclREWrapper;
};
