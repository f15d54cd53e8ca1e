// The change of a user-role link's use, followed by a new computation of the
// client context's active roles, so that the roles in effect on the client
// are those the repository now gives.
#include "foundation/ExceptionHandler.h"
#include "repository/UserRoleLink.h"
#include "repository/local/ClientContextView.h"

int UserRoleLink_proxy::use(UserRoleLink::Use newUse) {
    if (useStub(newUse) == -1)
        return -1;
    if (ClientContextView::current().rolesChanged() == -1) {
        // The text names the link; a failed load leaves its own messages first.
        guardAccess();
        currentExceptionHandler().add(ERROR, 112164) << text;
        return -1;
    }
    return 0;
}
