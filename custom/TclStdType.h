// `TclStdType`, a standard type that is also a script object of the class
// "StdType", made by the table that answers it and living as long as it.
#pragma once

#include "custom/StdType.h"
#include "custom/TypeTableWrapper.h"

class TclStdType : public TypeTableWrapper<TclStdType, StdType> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    static StdType* make() { return makeAnswer(); }

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
