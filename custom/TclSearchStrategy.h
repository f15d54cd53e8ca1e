// `TclSearchStrategy`, a search strategy that is also a script object of the class
// "SearchStrategy": made by "SearchStrategy new" or by a database while it reads a file,
// which then owns it.
#pragma once

#include "custom/SearchStrategy.h"
#include "custom/TypeTableWrapper.h"

class TclSearchStrategy : public TypeTableWrapper<TclSearchStrategy, SearchStrategy> {
public:
    using TypeTableWrapper::TypeTableWrapper;

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
