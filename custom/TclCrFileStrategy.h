// `TclCrFileStrategy`, a file-creation strategy that is also a script object of the class
// "CrFileStrategy": made by "CrFileStrategy new" or by a database while it reads a file,
// which then owns it.
#pragma once

#include "custom/CrFileStrategy.h"
#include "custom/TypeTableWrapper.h"

class TclCrFileStrategy : public TypeTableWrapper<TclCrFileStrategy, CrFileStrategy> {
public:
    using TypeTableWrapper::TypeTableWrapper;

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
