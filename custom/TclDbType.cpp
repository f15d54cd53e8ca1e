// The script object of the class "DbType": see TclDbType.h.
#include "custom/TclDbType.h"

TclClass* TclDbType::tclClass = nullptr;
