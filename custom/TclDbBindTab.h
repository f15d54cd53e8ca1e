// `TclDbBindTab`, a binding table that is also a script object of the class "DbBindTab",
// made by the command "DbBindTab::createTable"; it lives until a script deletes it.
#pragma once

#include "custom/DbBindTab.h"
#include "custom/TypeTableWrapper.h"

class TclDbBindTab : public TypeTableWrapper<TclDbBindTab, DbBindTab> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    // A new, unloaded table.
    static TclDbBindTab* create();

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
