// `TclREAttrib`, the script class "REAttrib". An attribute; the script answers whether it is an
// association attribute.
#pragma once

#include "reveng/REAttrib.h"
#include "reveng/TclREWrapper.h"

class TclREAttrib : public TclREWrapper<TclREAttrib, REAttrib> {
public:
    using TclREWrapper::TclREWrapper;
    int isAssocAttr() override;
};
