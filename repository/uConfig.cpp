// The rename of a configuration, which also moves the directories of its
// versions and the client context along. Until the client context exists it
// reports that the rename could not be done and fails, sending nothing
// beyond the image request that the message's text may need.
#include "foundation/ExceptionHandler.h"
#include "repository/Config.h"

int Config_proxy::name(const String& newName) {
    // A failed load leaves its own messages first.
    guardAccess();
    currentExceptionHandler().add(ERROR, 112276) << text << newName;
    return -1;
}
