// `TclUserDefStrategy`, a user-defined strategy that is also a script object of the class
// "UserDefStrategy": made by "UserDefStrategy new" or by a database while it reads a file,
// which then owns it.
#pragma once

#include "custom/UserDefStrategy.h"
#include "custom/TypeTableWrapper.h"

class TclUserDefStrategy : public TypeTableWrapper<TclUserDefStrategy, UserDefStrategy> {
public:
    using TypeTableWrapper::TypeTableWrapper;

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
