// The project of a system version: the one its image names, in place of the
// nil project of a plain item keeper. The client halves with local file work
// are in repository/local.
#include "repository/Project.h"
#include "repository/SystemVersion.h"

const Project& SystemVersion_proxy::project() {
    // A failed load leaves its messages; the cached handle is answered anyway.
    guardAccess();
    return project_;
}
