// The script object of the class "UserDefStrategy": see TclUserDefStrategy.h.
#include "custom/TclUserDefStrategy.h"

TclClass* TclUserDefStrategy::tclClass = nullptr;
