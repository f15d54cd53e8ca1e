// The project of a saved group version: the one its image names, in place of
// the nil project of a plain item keeper.
#include "repository/Project.h"
#include "repository/SavedGroupVersion.h"

const Project& SavedGroupVersion_proxy::project() {
    // A failed load leaves its messages; the cached handle is answered anyway.
    guardAccess();
    return project_;
}
