// The hand-written methods of the Tcl class "RemoteFile":
//
//     $file upLoad path ?transferMode? ?openMode?     (defaults text, "r")
//     $file downLoad path ?transferMode? ?openMode?   (defaults text, "w")
//
// where the transfer mode is a name of "FileTransferMode" ("binary",
// "text"); both answer 0, or -1 with the messages of the failure.
#include "orb/tcl/RemoteFile_tcl.h"

#include "foundation/PathName.h"
#include "orb/tcl/TclAlternatives.h"
#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclMethodArgs.h"
#include "orb/tcl/TclORB_Wrapper.h"
#include "orb/tcl/TclResultHelpers.h"
#include "script/TclText.h"

namespace {

const TclAlternative fileTransferModes[] = {
    {"binary", RemoteFile::binary}, {"text", RemoteFile::text}, {nullptr, -1}};

using Transfer = int (RemoteFile_proxy::*)(const PathName&, int, const char*);

int transferMethod(TclObject* object, int objc, Tcl_Obj* const objv[], Transfer operation,
                   const char* defaultOpenMode) {
    RemoteFile handle;
    if (selfHandle(object, handle, "RemoteFile") != 0) {
        return TCL_ERROR;
    }
    if (checkMethodArgCount(object, objc, objv, 1, 3, &RemoteFile_proxy::descriptor) != 0) {
        return TCL_ERROR;
    }
    // The local file's name is the person's, in the locale's encoding.
    PathName path;
    if (localPathArgument(objv[0], path) != 0) {
        return TCL_ERROR;
    }
    int mode = RemoteFile::text;
    if (objc > 1 &&
        parseEnumValue(Tcl_GetString(objv[1]), mode, fileTransferModes, "FileTransferMode", enumValue) != 0) {
        return TCL_ERROR;
    }
    String openMode(defaultOpenMode);
    if (objc > 2 && !windowsText(objv[2], openMode))
        return TCL_ERROR;
    RemoteFile_proxy* proxy = handle.operator->();
    return returnLong((proxy->*operation)(path, mode, openMode.chars()));
}

} // namespace

int RemoteFile_tcl::upLoad(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return transferMethod(object, objc, objv, &RemoteFile_proxy::upLoad, "r");
}

int RemoteFile_tcl::downLoad(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return transferMethod(object, objc, objv, &RemoteFile_proxy::downLoad, "w");
}
