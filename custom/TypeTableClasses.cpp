// Registration of the type-table classes: see TypeTableClasses.h. The classes
// are not built yet; the once-only guard is.
#include "custom/TypeTableClasses.h"

namespace {
bool registered = false;
}

void registerTypeTableClasses() {
    if (registered) {
        return;
    }
    registered = true;
}
