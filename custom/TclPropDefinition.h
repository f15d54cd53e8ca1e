// `TclPropDefinition`, a property definition that is also a script object of the class
// "PropDefinition": made by "PropDefinition new" or by a database while it reads a file,
// which then owns it.
#pragma once

#include "custom/PropDefinition.h"
#include "custom/TypeTableWrapper.h"

class TclPropDefinition : public TypeTableWrapper<TclPropDefinition, PropDefinition> {
public:
    using TypeTableWrapper::TypeTableWrapper;

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
