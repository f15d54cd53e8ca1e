// `TclCrSysStrategy`, a system-and-file creation strategy that is also a script object of the class
// "CrSysStrategy": made by "CrSysStrategy new" or by a database while it reads a file,
// which then owns it.
#pragma once

#include "custom/CrSysStrategy.h"
#include "custom/TypeTableWrapper.h"

class TclCrSysStrategy : public TypeTableWrapper<TclCrSysStrategy, CrSysStrategy> {
public:
    using TypeTableWrapper::TypeTableWrapper;

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
