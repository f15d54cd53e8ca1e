// `TclREProperty`, the script class "REProperty". A property of a component.
#pragma once

#include "reveng/REProperty.h"
#include "reveng/TclREWrapper.h"

class TclREProperty : public TclREWrapper<TclREProperty, REProperty> {
public:
    using TclREWrapper::TclREWrapper;
};
