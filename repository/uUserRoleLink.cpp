// The change of a user-role link's use. It must be followed by a new
// computation of the client context's active roles, which the client context
// cannot do yet; until it can, the change is not sent at all, so that the
// repository and the client never disagree on the roles in effect.
#include "foundation/ExceptionHandler.h"
#include "repository/UserRoleLink.h"

int UserRoleLink_proxy::use(UserRoleLink::Use) {
    // The text names the link; a failed load leaves its own messages first.
    guardAccess();
    currentExceptionHandler().add(ERROR, 112164) << text;
    return -1;
}
