// `TclPropLocation`, a place to ask a database about, as a script object of the
// class "PropLocation" named by the script.
#pragma once

#include "custom/PropLocation.h"
#include "custom/TypeTableWrapper.h"

class TclPropLocation : public TypeTableWrapper<TclPropLocation, PropLocation> {
public:
    using TypeTableWrapper::TypeTableWrapper;
};
