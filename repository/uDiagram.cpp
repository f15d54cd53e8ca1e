// The project of a diagram: the one its file version's image names, in place
// of the nil project of a plain item keeper.
#include "repository/Diagram.h"

const Project& Diagram_proxy::project() {
    // A failed load leaves its messages; the cached handle is answered anyway.
    guardAccess();
    return project_;
}
