// `TclDbType`, a database type that is also a script object of the class
// "DbType", made by the table that answers it and living as long as it.
#pragma once

#include "custom/DbType.h"
#include "custom/TypeTableWrapper.h"

class TclDbType : public TypeTableWrapper<TclDbType, DbType> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    static DbType* make() { return makeAnswer(); }

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
