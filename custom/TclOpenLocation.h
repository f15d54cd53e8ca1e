// `TclOpenLocation`, a place to ask a database about, as a script object of the
// class "OpenLocation" named by the script.
#pragma once

#include "custom/OpenLocation.h"
#include "custom/TypeTableWrapper.h"

class TclOpenLocation : public TypeTableWrapper<TclOpenLocation, OpenLocation> {
public:
    using TypeTableWrapper::TypeTableWrapper;
};
