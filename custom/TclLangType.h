// `TclLangType`, a language type that is also a script object of the class
// "LangType", made by the table that answers it and living as long as it.
#pragma once

#include "custom/LangType.h"
#include "custom/TypeTableWrapper.h"

class TclLangType : public TypeTableWrapper<TclLangType, LangType> {
public:
    using TypeTableWrapper::TypeTableWrapper;
    static LangType* make() { return makeAnswer(); }

    // The class object, kept by the registration.
    static TclClass* tclClass;
};
