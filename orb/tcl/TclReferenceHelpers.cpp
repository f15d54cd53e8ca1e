// References and identifiers of generated Tcl methods.
#include "orb/tcl/TclReferenceHelpers.h"

#include "foundation/ExceptionHandler.h"
#include "orb/OBID.h"
#include "orb/ORB_object.h"
#include "orb/tcl/TclORB_Object.h"
#include "script/TclClass.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

// Turns what a Tcl method is given into a remote reference or identifier: either a wrapper object,
// told by a dynamic_cast, or a text that must pass windowsText before it is parsed. The functions
// with a result answer 0, or -1 once the failure is posted, and a caller may rely on the out
// argument only after 0.
int getObjectReference(TclObject* object, ORB_object& out) {
    auto* wrapper = dynamic_cast<TclORB_Object*>(object);
    if (wrapper == nullptr) {
        TclClass* cls = object->objectClass();
        notOfClassError(cls != nullptr ? cls->name() : "", "TclORB_object");
        return -1;
    }
    out = wrapper->reference();
    return 0;
}

int parseObjectReference(TclObject* receiver, const char* text, ORB_object& out) {
    String identifier;
    if (!windowsText(text, identifier)) {
        return -1;
    }
    // Assigned before the test, so a text that names no object leaves a nil reference in out.
    out = ORB_object(identifier);
    if (out.isNil()) {
        currentExceptionHandler().add(ERROR, 113001) << identifier << tclToShown(receiver->name());
        return -1;
    }
    return 0;
}

int parseObjectId(const char* text, OBID& out) {
    String identifier;
    if (!windowsText(text, identifier)) {
        return -1;
    }
    if (out.parse(identifier) != 0) {
        currentExceptionHandler().add(ERROR, 120015) << identifier;
        return -1;
    }
    return 0;
}

void reportWrongObjectType(const char* text, TclClass* cls) {
    notOfClassError(text, cls->name());
}
