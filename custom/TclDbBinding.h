// `TclDbBinding`, a binding that is also a script object of the class
// "DbBinding", made by a binding table while it loads. It outlives the table;
// while the table holds it a script cannot delete it.
#pragma once

#include "custom/DbBinding.h"
#include "custom/TypeTableWrapper.h"

class TclDbBinding : public TypeTableWrapper<TclDbBinding, DbBinding> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    // A new binding, held by the table that makes it until the table goes
    // or a later layer binds the key anew.
    static DbBinding* make();

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
