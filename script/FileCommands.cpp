// The file commands: see FileCommands.h.
//
// Names are translated as Tcl translates file names ("~" is the user's
// home). A "\" in a name is a separator, as everywhere in the system's
// paths: "unlink" turns every "\" of its list text into "/" before the list
// is split, so that backslashes are never list escapes there; "mkdir" and
// "rmdir" split the list as it is, and a backslash that survives the split
// is read as "/".
#include "script/FileCommands.h"

#include "platform/Directories.h"
#include "platform/FileInfo.h"
#include "platform/FileOperations.h"
#include "script/CommandScope.h"
#include "script/TclErrorStack.h"
#include "script/TclText.h"
#include "script/TclUsageError.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

std::string withSlashes(const char* text) {
    std::string converted(text);
    for (char& c : converted) {
        if (c == '\\') {
            c = '/';
        }
    }
    return converted;
}

// The elements of the list text, or false with Tcl's list error.
bool splitList(Tcl_Interp* interp, const std::string& text, int& count, const char**& elements) {
    return Tcl_SplitList(interp, text.c_str(), &count, &elements) == TCL_OK;
}

// Sets the error of a failed system call on element: its name, ": " and
// Tcl's text of the system error, which also becomes the error code.
int systemFailure(Tcl_Interp* interp, const char* element, int error) {
    Tcl_ResetResult(interp);
    errno = error;
    const char* text = Tcl_PosixError(interp);
    Tcl_AppendResult(interp, element, ": ", text, nullptr);
    return TCL_ERROR;
}

// Whether every element can name a local file; the first that cannot (a
// NUL, a character the locale cannot hold) posts its refusal, and nothing
// of the list is done.
bool allCanNameFiles(int count, const char** elements) {
    for (int i = 0; i < count; ++i) {
        String name;
        if (!fileNameText(elements[i], name)) {
            return false;
        }
    }
    return true;
}

// What one element is to be done with; 0 for success, else errno.
using FileAction = int (*)(const std::string& path);

int removeOneFile(const std::string& path) {
    return platform::removeFile(path) == 0 ? 0 : errno;
}

int removeOneDirectory(const std::string& path) {
    return platform::removeDirectory(path) == 0 ? 0 : errno;
}

// "unlink" and "rmdir": the same word rules and the same way through the
// list; only the action differs.
int removeEach(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* usage,
               bool slashesFirst, FileAction action) {
    bool complain = true;
    if (objc == 3 && std::strcmp(Tcl_GetString(objv[1]), "-nocomplain") == 0) {
        complain = false;
    } else if (objc != 2) {
        return tclUsageError(interp, objv[0], usage);
    }
    const char* listText = Tcl_GetString(objv[objc - 1]);
    std::string text = slashesFirst ? withSlashes(listText) : std::string(listText);
    int count = 0;
    const char** elements = nullptr;
    if (!splitList(interp, text, count, elements)) {
        return TCL_ERROR;
    }
    if (!allCanNameFiles(count, elements)) {
        Tcl_Free(reinterpret_cast<char*>(elements));
        return reportMessagesToTcl();
    }
    int code = TCL_OK;
    for (int i = 0; i < count; ++i) {
        std::string element = withSlashes(elements[i]);
        Tcl_DString translated;
        // Tcl fills the string only when the translation works.
        Tcl_DStringInit(&translated);
        const char* path =
            Tcl_TranslateFileName(complain ? interp : nullptr, element.c_str(), &translated);
        if (path == nullptr) {
            Tcl_DStringFree(&translated);
            if (complain) {
                code = TCL_ERROR;
                break;
            }
            continue;
        }
        int error = action(tclToLocal(path).chars());
        Tcl_DStringFree(&translated);
        if (error != 0 && complain) {
            code = systemFailure(interp, element.c_str(), error);
            break;
        }
    }
    Tcl_Free(reinterpret_cast<char*>(elements));
    if (code == TCL_OK) {
        Tcl_ResetResult(interp);
    }
    return code;
}

int unlinkCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return removeEach(interp, objc, objv, " ?-nocomplain? filelist", true, removeOneFile);
}

int rmdirCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return removeEach(interp, objc, objv, " ?-nocomplain? dirlist", false, removeOneDirectory);
}

bool isDirectory(const std::string& path) {
    platform::FileInfo info;
    return platform::readFileInfo(path, info) == 0 && info.kind == platform::FileKind::Directory;
}

// Makes path unless it is a directory already; 0, else errno.
int makeMissingDirectory(const std::string& path) {
    if (isDirectory(path)) {
        return 0;
    }
    return platform::makeDirectory(path) == 0 ? 0 : errno;
}

// Every parent of path that is missing, from the top down: the text up to
// each separator after the first character and before the last. A drive
// ("c:") is never made.
int makeParents(const std::string& path) {
    for (std::string::size_type i = 1; i + 1 < path.size(); ++i) {
        if (path[i] != '/') {
            continue;
        }
        std::string parent = path.substr(0, i);
        if (parent.size() == 2 && parent[1] == ':') {
            continue;
        }
        if (int error = makeMissingDirectory(parent)) {
            return error;
        }
    }
    return 0;
}

int mkdirCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    bool withParents = false;
    if (objc == 3 && std::strcmp(Tcl_GetString(objv[1]), "-path") == 0) {
        withParents = true;
    } else if (objc != 2) {
        return tclUsageError(interp, objv[0], " ?-path? dirlist");
    }
    int count = 0;
    const char** elements = nullptr;
    if (!splitList(interp, Tcl_GetString(objv[objc - 1]), count, elements)) {
        return TCL_ERROR;
    }
    if (!allCanNameFiles(count, elements)) {
        Tcl_Free(reinterpret_cast<char*>(elements));
        return reportMessagesToTcl();
    }
    int code = TCL_OK;
    for (int i = 0; i < count && code == TCL_OK; ++i) {
        std::string element = withSlashes(elements[i]);
        Tcl_DString translated;
        // Tcl fills the string only when the translation works.
        Tcl_DStringInit(&translated);
        const char* path = Tcl_TranslateFileName(interp, element.c_str(), &translated);
        if (path == nullptr) {
            Tcl_DStringFree(&translated);
            code = TCL_ERROR;
            break;
        }
        std::string directory(tclToLocal(path).chars());
        Tcl_DStringFree(&translated);
        int error = withParents ? makeParents(directory) : 0;
        if (error == 0) {
            error = makeMissingDirectory(directory);
        }
        if (error != 0) {
            code = systemFailure(interp, elements[i], error);
        }
    }
    Tcl_Free(reinterpret_cast<char*>(elements));
    if (code == TCL_OK) {
        Tcl_ResetResult(interp);
    }
    return code;
}

} // namespace

void registerMkdirCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "mkdir", mkdirCommand, nullptr, nullptr);
}

void registerRmdirCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "rmdir", rmdirCommand, nullptr, nullptr);
}

void registerUnlinkCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "unlink", unlinkCommand, nullptr, nullptr);
}
