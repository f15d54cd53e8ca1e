// The project's client halves: its directory, worked out from its property
// "fileSystemPath" and the corporate's directory, and the rename, which also
// moves that directory and the client context along. Both need the client
// context; until it exists each reports that it could not be done and fails,
// sending nothing beyond the image request that the message's text may need.
#include "foundation/ExceptionHandler.h"
#include "repository/Project.h"

Location Project_proxy::path() {
    // A failed load leaves its own messages first.
    guardAccess();
    currentExceptionHandler().add(ERROR, 112201) << text;
    return Location();
}

int Project_proxy::name(const String& newName) {
    guardAccess();
    currentExceptionHandler().add(ERROR, 112276) << text << newName;
    return -1;
}
