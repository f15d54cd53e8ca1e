// The exception handler of the scripting host: see TclExHdlr.h.
#include "script/TclExHdlr.h"

#include "script/TclErrorStack.h"

void TclExHdlr::printMessages() {
    if (interp != nullptr) {
        stackToTclResult(*this);
    } else {
        ExceptionHandler::printMessages();
    }
}
