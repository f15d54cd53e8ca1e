// The class "K5Login" and its commands: see K5Login.h.
#include "script/K5Login.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/UserInformation.h"
#include "script/CommandScope.h"
#include "script/TclClass.h"
#include "script/TclErrorStack.h"
#include "script/TclHandlerSupport.h"

// Answers script queries about the user who runs the process. Each command hands its static
// K5Login method to one shared helper, which checks the word count, runs the query and turns the
// outcome into a Tcl result or error. The class pointer stays null and the commands do not exist
// until registerK5LoginClass has run, and that function needs TgTclGlobs::interp to be set
// already.
TclClass* K5Login::tclClass = nullptr;

String K5Login::getHomeDir() {
    return currentHomeDirectory();
}

String K5Login::getRealName() {
    return currentRealName();
}

String K5Login::getUserName() {
    return currentUserName();
}

namespace {

using Question = String (*)();

int answer(Question question, int objc, Tcl_Obj* const objv[]) {
    if (objc != 1) {
        wrongArgsError(Tcl_GetString(objv[0]), "");
        return reportMessagesToTcl();
    }
    // A query returns only a String, so its failure shows only in posted messages. The mark must
    // be set before the question is asked.
    const MessageMark mark;
    setTclResult(question());
    return mark.anyErrorSince() ? reportMessagesToTcl() : TCL_OK;
}

int getHomeDirCommand(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    return answer(K5Login::getHomeDir, objc, objv);
}

int getRealNameCommand(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    return answer(K5Login::getRealName, objc, objv);
}

int getUserNameCommand(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    return answer(K5Login::getUserName, objc, objv);
}

} // namespace

void registerK5LoginClass() {
    static const char* const supers[] = {"Object", nullptr};
    // The null entry ends the table. Here it is the first one, so the class adds no methods of its
    // own.
    static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};
    K5Login::tclClass = new TclClass("K5Login", TclObject::factory, supers, noMethods);
    Tcl_Interp* interp = TgTclGlobs::interp;
    createProgramCommand(interp, "K5Login::getHomeDir", getHomeDirCommand, nullptr, nullptr);
    createProgramCommand(interp, "K5Login::getRealName", getRealNameCommand, nullptr, nullptr);
    createProgramCommand(interp, "K5Login::getUserName", getUserNameCommand, nullptr, nullptr);
}
