// Registration of the broker's Tcl commands and classes: see BrokerClasses.h.
// The broker-service classes are not built yet; the once-only guard is.
#include "orb/BrokerClasses.h"

namespace {
bool registered = false;
}

void registerBrokerClasses() {
    if (registered) {
        return;
    }
    registered = true;
}
