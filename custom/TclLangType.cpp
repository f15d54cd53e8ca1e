// The script object of the class "LangType": see TclLangType.h.
#include "custom/TclLangType.h"

TclClass* TclLangType::tclClass = nullptr;
