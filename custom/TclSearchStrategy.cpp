// The script object of the class "SearchStrategy": see TclSearchStrategy.h.
#include "custom/TclSearchStrategy.h"

TclClass* TclSearchStrategy::tclClass = nullptr;
