// The "BasicFS::" commands: see BasicFSCommands.h.
//
// Every command checks its exact word count (message 210023 otherwise),
// runs its helper, and writes the numeric result as "%d". Messages that the
// helper posted then replace the result, and the command fails.
#include "script/BasicFSCommands.h"

#include "foundation/CVList.h"
#include "foundation/DirectoryListing.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/Location.h"
#include "foundation/Message.h"
#include "foundation/MessageMark.h"
#include "foundation/PathName.h"
#include "foundation/String.h"
#include "platform/SystemError.h"
#include "script/CommandScope.h"
#include "script/TclErrorStack.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <cerrno>
#include <type_traits>

namespace {

// A word as the kind of argument an operation takes, a path or a location.
// File names are the person's text, in the locale's encoding; the contents
// of files are the system's. A name that cannot be one is refused before
// anything is done: false, with its message posted.
template <typename Target>
bool wordAs(Tcl_Obj* word, Target& target) {
    String name;
    if (!fileNameText(word, name)) {
        return false;
    }
    if constexpr (std::is_same_v<Target, PathName>) {
        target = PathName(name.chars());
    } else {
        target = Location(name);
    }
    return true;
}

bool countIs(int objc, int least, int most) {
    return objc >= least && objc <= most;
}

int wrongCount(Tcl_Obj* const objv[]) {
    wrongArgsError(Tcl_GetString(objv[0]), "");
    return reportMessagesToTcl();
}

// The result of a helper: the text, unless the helper posted messages.
int finish(Tcl_Interp* interp, const MessageMark& mark, Tcl_Obj* result) {
    Tcl_SetObjResult(interp, result);
    if (mark.anyErrorSince()) {
        return reportMessagesToTcl();
    }
    return TCL_OK;
}

int finish(Tcl_Interp* interp, const MessageMark& mark, int result) {
    return finish(interp, mark, Tcl_NewIntObj(result));
}

int finish(Tcl_Interp* interp, const MessageMark& mark, const String& result) {
    return finish(interp, mark, newTclString(result));
}

// Reads the optional boolean at objv[index] into value (false when absent).
bool optionalBoolean(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], int index, int& value) {
    value = 0;
    return index >= objc || Tcl_GetBooleanFromObj(interp, objv[index], &value) == TCL_OK;
}

// Commands of one path or location argument and an int result.
template <typename Target, int (*operation)(const Target&)>
int oneArgument(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return wrongCount(objv);
    }
    Target target;
    if (!wordAs(objv[1], target)) {
        return reportMessagesToTcl();
    }
    const MessageMark mark;
    return finish(interp, mark, operation(target));
}

int makeDirAll(const Location& location) {
    return makeDirectories(location);
}

int permissionsOf(const PathName& path) {
    return fileMode(path);
}

int readOnly(const PathName& path) {
    return makeReadOnly(path);
}

int writable(const PathName& path) {
    return makeWritable(path);
}

int exists(const PathName& path) {
    return fileExists(path.fullName());
}

int tmpFileCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 1) {
        return wrongCount(objv);
    }
    const MessageMark mark;
    PathName path = createTemporaryFile();
    return finish(interp, mark, newTclLocal(path.fullName()));
}

int changePermissionsCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return wrongCount(objv);
    }
    int mode = 0;
    if (Tcl_GetIntFromObj(interp, objv[2], &mode) != TCL_OK) {
        return TCL_ERROR;
    }
    PathName path;
    if (!wordAs(objv[1], path)) {
        return reportMessagesToTcl();
    }
    const MessageMark mark;
    return finish(interp, mark, changeMode(path, mode));
}

// Commands of two paths (or two locations).
template <typename Target, int (*operation)(const Target&, const Target&)>
int twoArguments(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return wrongCount(objv);
    }
    Target from;
    Target to;
    if (!wordAs(objv[1], from) || !wordAs(objv[2], to)) {
        return reportMessagesToTcl();
    }
    const MessageMark mark;
    return finish(interp, mark, operation(from, to));
}

// The removals: a path or directory, then the booleans missingOk and
// ignoreErrors. Nothing is made writable first.
template <typename Target, int (*operation)(const Target&, int, int, int)>
int removalCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (!countIs(objc, 2, 4)) {
        return wrongCount(objv);
    }
    int missingOk = 0;
    int ignoreErrors = 0;
    if (!optionalBoolean(interp, objc, objv, 2, missingOk) ||
        !optionalBoolean(interp, objc, objv, 3, ignoreErrors)) {
        return TCL_ERROR;
    }
    Target target;
    if (!wordAs(objv[1], target)) {
        return reportMessagesToTcl();
    }
    // An empty word, an unset variable's, names no directory; read as the
    // working directory, its whole tree would go.
    if constexpr (std::is_same_v<Target, Location>) {
        if (operation == &removeDirectoryTree && Tcl_GetCharLength(objv[1]) == 0) {
            platform::setLastSystemError(EINVAL);
            currentExceptionHandler().add(systemErrorMessage());
            postMessage(ERROR, 11024) << String("");
            return reportMessagesToTcl();
        }
    }
    const MessageMark mark;
    return finish(interp, mark, operation(target, missingOk, ignoreErrors, 0));
}

int readFileCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return wrongCount(objv);
    }
    PathName path;
    if (!wordAs(objv[1], path)) {
        return reportMessagesToTcl();
    }
    const MessageMark mark;
    String text;
    readFileText(path, text);
    return finish(interp, mark, text);
}

int writeFileCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return wrongCount(objv);
    }
    const MessageMark mark;
    PathName path;
    String text;
    if (!wordAs(objv[1], path) || !windowsText(objv[2], text)) {
        return reportMessagesToTcl();
    }
    return finish(interp, mark, writeFileText(path, text));
}

int ownerCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return wrongCount(objv);
    }
    PathName path;
    if (!wordAs(objv[1], path)) {
        return reportMessagesToTcl();
    }
    const MessageMark mark;
    return finish(interp, mark, newTclLocal(fileOwner(path.fullName()).chars()));
}

int readDirCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (!countIs(objc, 2, 3)) {
        return wrongCount(objv);
    }
    int sorted = 1;
    if (objc == 3 && Tcl_GetIntFromObj(interp, objv[2], &sorted) != TCL_OK) {
        return TCL_ERROR;
    }
    Location location;
    if (!wordAs(objv[1], location)) {
        return reportMessagesToTcl();
    }
    const MessageMark mark;
    CVList<String> names(0, -1);
    listDirectory(location, names, sorted);
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < names.count(); ++i) {
        Tcl_ListObjAppendElement(nullptr, list, newTclLocal(names[i]->chars()));
    }
    names.deleteAll();
    return finish(interp, mark, list);
}

struct BasicFSCommand {
    const char* name;
    Tcl_ObjCmdProc* procedure;
};

const BasicFSCommand basicFSCommands[] = {
    {"BasicFS::makeFile", oneArgument<PathName, checkCreate>},
    {"BasicFS::touchFile", oneArgument<PathName, touchFile>},
    {"BasicFS::tmpFile", tmpFileCommand},
    {"BasicFS::makeDir", oneArgument<Location, makeDirectory>},
    {"BasicFS::makeDirAll", oneArgument<Location, makeDirAll>},
    {"BasicFS::getPermissions", oneArgument<PathName, permissionsOf>},
    {"BasicFS::changePermissions", changePermissionsCommand},
    {"BasicFS::makeReadOnly", oneArgument<PathName, readOnly>},
    {"BasicFS::makeWritable", oneArgument<PathName, writable>},
    {"BasicFS::copyFile", twoArguments<PathName, copyFile>},
    {"BasicFS::renameFile", twoArguments<PathName, renameFile>},
    {"BasicFS::renameDir", twoArguments<Location, renameDirectory>},
    {"BasicFS::removeFile", removalCommand<PathName, removeFile>},
    {"BasicFS::removeDir", removalCommand<Location, removeDirectory>},
    {"BasicFS::removeDirAll", removalCommand<Location, removeDirectoryTree>},
    {"BasicFS::readFile", readFileCommand},
    {"BasicFS::writeFile", writeFileCommand},
    {"BasicFS::exists", oneArgument<PathName, exists>},
    {"BasicFS::owner", ownerCommand},
    {"BasicFS::readDir", readDirCommand},
};

} // namespace

void registerBasicFSCommands(Tcl_Interp* interp) {
    for (const BasicFSCommand& command : basicFSCommands) {
        createProgramCommand(interp, command.name, command.procedure, nullptr, nullptr);
    }
}
