// Commands whose answer is the truth: see CommandScope.h.
#include "script/CommandScope.h"

#include "foundation/ExceptionHandler.h"
#include "script/TclClass.h"
#include "script/TclErrorStack.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

#include <cstring>

namespace {

// Whether the interpreter's error already lists at least one message: an
// "ErrorStack" error code with a triple, as a command inside this one or the
// handler itself reported it.
bool errorHoldsMessages(Tcl_Interp* interp) {
    Tcl_Obj* code = failedErrorCode(interp);
    bool holds = false;
    int count = 0;
    Tcl_Obj** parts = nullptr;
    // The null interpreter keeps a code that is no proper list from leaving an error text of its
    // own.
    if (Tcl_ListObjGetElements(nullptr, code, &count, &parts) == TCL_OK && count == 2 &&
        std::strcmp(Tcl_GetString(parts[0]), "ErrorStack") == 0) {
        int triples = 0;
        holds = Tcl_ListObjLength(nullptr, parts[1], &triples) == TCL_OK && triples > 0;
    }
    // parts points into the list, so the reference is dropped after the last look at them.
    Tcl_DecrRefCount(code);
    return holds;
}

// Adds the messages of the interpreter's error, a command's inside this one,
// to the ones this command posted itself, unless the command has taken them
// already.
void takeNestedFailure() {
    ExceptionHandler& handler = currentExceptionHandler();
    // Own messages hold the indices below this count, and those takeTclError adds are looked for
    // from here on. With two own messages and a nested one equal to the first, index 2 is removed.
    const int own = handler.count();
    takeTclError();
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = handler.count() - 1; i >= own; --i) {
        const Message* nested = handler[i];
        for (int j = 0; j < own; ++j) {
            if (handler[j]->number() == nested->number() &&
                std::strcmp(handler[j]->text().chars(), nested->text().chars()) == 0) {
                handler.removeAt(i);
                break;
            }
        }
    }
}

// The client data of the registered Tcl command: the wrapped procedure with its own client data
// and delete procedure.
struct ProgramCommand {
    Tcl_ObjCmdProc* procedure;
    ClientData clientData;
    Tcl_CmdDeleteProc* deleteProcedure;
};

int programCommandProc(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* command = static_cast<ProgramCommand*>(clientData);
    CommandScope scope;
    int code = command->procedure(command->clientData, interp, objc, objv);
    return scope.finishCommand(code, objc, objv);
}

void programCommandDeleted(ClientData clientData) {
    auto* command = static_cast<ProgramCommand*>(clientData);
    // The wrapped command's cleanup comes first, because its client data is reached through the
    // record deleted below.
    if (command->deleteProcedure != nullptr) {
        command->deleteProcedure(command->clientData);
    }
    delete command;
}

} // namespace

CommandScope::CommandScope() : handler_(currentExceptionHandler()) {
    if (!handler_.isEmpty()) {
        // earlier_ is still empty here, so the swap leaves the handler empty for the command.
        handler_.swap(earlier_);
    }
}

CommandScope::~CommandScope() {
    if (earlier_.isEmpty()) {
        return;
    }
    // What the command left goes behind the earlier messages: A, B set aside and C left become A,
    // B, C.
    earlier_.appendMessages(handler_);
    handler_.swap(earlier_);
}

template <class Describe>
int CommandScope::finish(int code, bool keepTclText, Describe describe) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (interp == nullptr) {
        return code;
    }
    if (code == TCL_ERROR) {
        // A nested error is merged only when the command posted messages too; otherwise it stays
        // in the interpreter as it stands.
        if (errorHoldsMessages(interp)) {
            if (handler_.count() > 0) {
                takeNestedFailure();
            }
        } else if (handler_.count() == 0) {
            // describe runs only when there are no messages and the result is empty.
            if (Tcl_GetCharLength(Tcl_GetObjResult(interp)) == 0) {
                describe();
            } else if (!keepTclText) {
                takeTclError();
            }
        }
        // With an empty handler the text or nested error already in the interpreter remains the
        // answer.
        return handler_.count() > 0 ? reportMessagesToTcl() : TCL_ERROR;
    }
    // Codes such as TCL_RETURN or TCL_BREAK come here as well and are passed on unchanged.
    for (int i = handler_.count() - 1; i >= 0; --i) {
        handler_[i]->print();
    }
    handler_.discardFrom(0);
    return code;
}

int CommandScope::finishMethod(int code, TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return finish(code, false, [&] {
        handler_.add(ERROR, 210097) << (objc > 1 ? tclToShown(objv[1]) : String())
                                    << tclToShown(objv[0])
                                    << tclToShown(cls != nullptr ? cls->name() : "");
    });
}

int CommandScope::finishCommand(int code, int objc, Tcl_Obj* const objv[]) {
    return finish(code, true, [&] {
        handler_.add(ERROR, 210098) << (objc > 0 ? tclToShown(objv[0]) : String());
    });
}

Tcl_Command createProgramCommand(Tcl_Interp* interp, const char* name, Tcl_ObjCmdProc* procedure,
                                 ClientData clientData, Tcl_CmdDeleteProc* deleteProcedure) {
    // Tcl owns the record from here through programCommandDeleted, which frees it when the command
    // is deleted or replaced.
    auto* command = new ProgramCommand{procedure, clientData, deleteProcedure};
    return Tcl_CreateObjCommand(interp, name, programCommandProc, command, programCommandDeleted);
}

bool isProgramCommand(Tcl_Interp* interp, const char* name) {
    Tcl_CmdInfo info;
    // The commands made above share one procedure, so comparing it is enough; an unknown name ends
    // the test before info is read.
    return Tcl_GetCommandInfo(interp, name, &info) != 0 && info.objProc == programCommandProc;
}
