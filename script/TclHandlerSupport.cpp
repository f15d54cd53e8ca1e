// The common failures and the result setter of method handlers.
#include "script/TclHandlerSupport.h"

#include "script/TclError.h"
#include "script/TclText.h"

int wrongArgsError(const char* objectOrClassName, const char* methodName) {
    return (TclError(210023) << tclToString(objectOrClassName) << tclToString(methodName)).report();
}

int notOfClassError(const char* objectName, const char* expectedClassName) {
    return (TclError(210037) << tclToString(objectName) << tclToString(expectedClassName)).report();
}

int notOneCharError(const char* text) {
    return (TclError(210038) << tclToString(text)).report();
}

void setTclResult(const String& text) {
    if (TgTclGlobs::interp != nullptr) {
        Tcl_SetObjResult(TgTclGlobs::interp, newTclString(text));
    }
}
