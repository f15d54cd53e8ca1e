// The activation and deactivation of a role at a security level. The client
// context does not keep the active roles yet, so there is nothing to record
// beside the repository's own change: each is its remote half alone.
#include "repository/SecurityLevel.h"

int SecurityLevel_proxy::activate(const String& role) {
    return activateStub(role);
}

int SecurityLevel_proxy::deactivate(const String& role) {
    return deactivateStub(role);
}
