// `TclREMethod`, the script class "REMethod". A method; the script answers whether it is an
// accessor.
#pragma once

#include "reveng/REMethod.h"
#include "reveng/TclREWrapper.h"

class TclREMethod : public TclREWrapper<TclREMethod, REMethod> {
public:
    using TclREWrapper::TclREWrapper;
    int isAccessor() override;
};
