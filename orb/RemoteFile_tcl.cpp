// The Tcl class "RemoteFile".
#include "orb/RemoteFile_tcl.h"

#include "foundation/PathName.h"
#include "orb/TclMethodArgs.h"
#include "orb/TclORB_Wrapper.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclText.h"

// Lets scripts start the transfers of a remote file. The registration ties the two method names to
// thin functions that differ only in proxy operation and default open mode, and both run through
// transferMethod. That gets the handle from the object, checks the arguments and then calls the
// operation. A wrong object, argument count or mode name ends as a Tcl error before a transfer
// starts, while the transfer's own result is returned as a number.
TclClass* RemoteFile_tcl::class_ = nullptr;

// The entry with the null name marks the end; the lookups are given no length.
const TclAlternative RemoteFile_tcl::fileTransferModes[] = {
    {"binary", RemoteFile::binary}, {"text", RemoteFile::text}, {nullptr, -1}};

RemoteFile_tcl::~RemoteFile_tcl() {
    runDestructor(this);
}

TclObject* RemoteFile_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return makeWrapper<RemoteFile_tcl, RemoteFile>(cls, objc, objv);
}

int RemoteFile_tcl::handleFromObject(TclObject* object, RemoteFile& out) {
    return wrapperHandle(object, out, "RemoteFile");
}

int RemoteFile_tcl::handleFromName(const char* name, RemoteFile& out) {
    return wrapperHandleNamed(name, out, "RemoteFile");
}

const char* RemoteFile_tcl::transferModeName(int value) {
    return lookupEnumValueName(value, fileTransferModes, "FileTransferMode");
}

int RemoteFile_tcl::transferModeOf(const char* text, int& value) {
    return parseEnumValue(text, value, fileTransferModes, "FileTransferMode") == 0 ? 0 : 1;
}

namespace {

using Transfer = int (RemoteFile_proxy::*)(const PathName&, int, const char*);

// Both methods: path ?transferMode? ?openMode?.
int transferMethod(TclObject* object, int objc, Tcl_Obj* const objv[], Transfer operation,
                   const char* defaultOpenMode) {
    RemoteFile handle;
    if (selfHandle(object, handle, "RemoteFile") != 0) {
        return TCL_ERROR;
    }
    // The arguments start behind the method name: objv[0] is the path. They go by position, so an
    // open mode can be given only together with a transfer mode, as in "path binary rb" with objc
    // 3.
    if (checkMethodArgCount(object, objc, objv, 1, 3, &RemoteFile_proxy::descriptor) != 0) {
        return TCL_ERROR;
    }
    const PathName path(tclToString(objv[0]).chars());
    int mode = RemoteFile::text;
    if (objc > 1 && RemoteFile_tcl::transferModeOf(Tcl_GetString(objv[1]), mode) != 0) {
        return TCL_ERROR;
    }
    // Held in a local String because the operation receives only a pointer to its characters,
    // which must stay valid until the transfer returns.
    const String openMode = objc > 2 ? tclToString(objv[2]) : String(defaultOpenMode);
    RemoteFile_proxy* proxy = handle.operator->();
    return returnLong((proxy->*operation)(path, mode, openMode.chars()));
}

int remoteFileUpLoad(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return transferMethod(object, objc, objv, &RemoteFile_proxy::upLoad, "r");
}

int remoteFileDownLoad(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return transferMethod(object, objc, objv, &RemoteFile_proxy::downLoad, "w");
}

} // namespace

void registerRemoteFileClass() {
    // Both tables are static, so they outlive this call along with the class made from them.
    static const char* const supers[] = {"TclORB_Object", nullptr};
    static const TclMethodEntry methods[] = {
        {"upLoad", remoteFileUpLoad}, {"downLoad", remoteFileDownLoad}, {nullptr, nullptr}};
    RemoteFile_tcl::class_ = new TclClass("RemoteFile", RemoteFile_tcl::construct, supers, methods);
}
