// `TclREGrMoreClasses`, the script class "REGrMoreClasses". A box that stands for further classes,
// made by a script.
#pragma once

#include "reveng/REGrMoreClasses.h"
#include "reveng/TclREWrapper.h"

class TclREGrMoreClasses : public TclREWrapper<TclREGrMoreClasses, REGrMoreClasses> {
public:
    using TclREWrapper::TclREWrapper;
};
