// The corporate's directory, which the client works out from the corporate's
// property "fileSystemPath" and the user's home directory. Until it does, the
// directory is reported as not found and "." is answered; nothing is sent
// beyond the image request that the message's text may need.
#include "foundation/ExceptionHandler.h"
#include "repository/Corporate.h"

Location Corporate_proxy::path() {
    // A failed load leaves its own messages first.
    guardAccess();
    currentExceptionHandler().add(ERROR, 112201) << text;
    return Location();
}
