// The project of an item keeper that is neither a diagram nor a system or
// saved group version: there is none, and every call answers the same nil
// handle.
#include "repository/ItemKeeper.h"
#include "repository/Project_handle.h"

const Project& ItemKeeper_proxy::project() {
    // Made on the first call, kept to the end of the run.
    static const Project none;
    return none;
}
