// Numbered messages and Tcl errors: see TclErrorStack.h.
#include "script/TclErrorStack.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalText.h"
#include "script/TclInternals.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The severity named by a word of a triple; no message of this system has
// another name, and a foreign one counts as an error.
int severityOf(const char* name) {
    for (int severity = MESSAGE; severity <= FATAL; ++severity) {
        if (std::strcmp(name, severityName(severity)) == 0) {
            return severity;
        }
    }
    return ERROR;
}

// Adds the messages of an "ErrorStack" error code; false at the first part
// that is not well formed.
bool restoreMessages(Tcl_Obj* errorCode, ExceptionHandler& handler) {
    int count = 0;
    Tcl_Obj** words = nullptr;
    if (Tcl_ListObjGetElements(nullptr, errorCode, &count, &words) != TCL_OK || count != 2) {
        return false;
    }
    int messageCount = 0;
    Tcl_Obj** triples = nullptr;
    if (Tcl_ListObjGetElements(nullptr, words[1], &messageCount, &triples) != TCL_OK) {
        return false;
    }
    // Newest first in the code; the handler gets them oldest first.
    for (int i = messageCount - 1; i >= 0; --i) {
        int fieldCount = 0;
        Tcl_Obj** fields = nullptr;
        if (Tcl_ListObjGetElements(nullptr, triples[i], &fieldCount, &fields) != TCL_OK ||
            fieldCount != 3) {
            return false;
        }
        int severity = severityOf(Tcl_GetString(fields[0]));
        int number = std::atoi(Tcl_GetString(fields[1]));
        LocalText text = tclToShownAsWritten(fields[2]);
        handler.add(Message(severity, number, MessageTemplate::rendered(text)));
    }
    return true;
}

} // namespace

void stackToTclResult(ExceptionHandler& handler) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (interp == nullptr) {
        return;
    }
    Tcl_Obj* text = Tcl_NewObj();
    Tcl_Obj* triples = Tcl_NewListObj(0, nullptr);
    for (int i = handler.count() - 1; i >= 0; --i) {
        const Message* message = handler[i];
        char number[16];
        std::snprintf(number, sizeof number, "%06u", static_cast<unsigned>(message->number()));
        const char* severity = severityName(message->severity());
        Tcl_Obj* messageText = newTclMessageText(message->textTemplate());
        if (i != handler.count() - 1) {
            Tcl_AppendToObj(text, "\n", 1);
        }
        Tcl_AppendStringsToObj(text, severity, " [", number, "]: ", nullptr);
        Tcl_AppendObjToObj(text, messageText);
        Tcl_Obj* triple[3] = {Tcl_NewStringObj(severity, -1), Tcl_NewStringObj(number, -1),
                              messageText};
        Tcl_ListObjAppendElement(nullptr, triples, Tcl_NewListObj(3, triple));
    }
    Tcl_Obj* code[2] = {Tcl_NewStringObj("ErrorStack", -1), triples};
    Tcl_SetObjErrorCode(interp, Tcl_NewListObj(2, code));
    Tcl_SetObjResult(interp, text);
}

int reportMessagesToTcl() {
    ExceptionHandler& handler = currentExceptionHandler();
    stackToTclResult(handler);
    handler.clear();
    return TCL_ERROR;
}

void takeTclError() {
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (interp == nullptr) {
        return;
    }
    ExceptionHandler& handler = currentExceptionHandler();
    Tcl_Obj* errorCode = failedErrorCode(interp);
    if (std::strncmp(Tcl_GetString(errorCode), "ErrorStack", 10) == 0) {
        if (!restoreMessages(errorCode, handler)) {
            handler.add(ERROR, 210090);
        }
    } else {
        handler.add(ERROR, 210048) << tclToShownAsWritten(Tcl_GetObjResult(interp));
        Tcl_ResetResult(interp);
    }
    Tcl_DecrRefCount(errorCode);
}

Tcl_Obj* failedErrorCode(Tcl_Interp* interp) {
    // Read from the interpreter's record: asking Tcl for the return options
    // would start the error's information from the result as it is, and a
    // command that looks before its messages became the result would see
    // its information begin with an empty line instead of their text.
    Tcl_Obj* errorCode = tclErrorCodeSet(interp);
    if (errorCode == nullptr) {
        errorCode = Tcl_NewStringObj("NONE", -1);
    }
    Tcl_IncrRefCount(errorCode);
    return errorCode;
}

void transferTclError() {
    takeTclError();
}
