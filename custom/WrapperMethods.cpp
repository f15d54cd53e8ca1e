// See WrapperMethods.h.
#include "custom/WrapperMethods.h"

#include "script/TclText.h"
#include "script/TgTclGlobs.h"

int returnObjectNames(const CVList<TclObject>& objects) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    // The list is new and unshared, as appending requires, and the null interpreter means that a
    // failed append would leave no message.
    for (int i = 0; i < objects.count(); ++i)
        Tcl_ListObjAppendElement(nullptr, list, objects[i]->nameObj());
    Tcl_SetObjResult(TgTclGlobs::interp, list);
    return TCL_OK;
}

int returnTextList(const std::vector<String>& texts) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const String& text : texts)
        Tcl_ListObjAppendElement(nullptr, list, newTclString(text));
    Tcl_SetObjResult(TgTclGlobs::interp, list);
    return TCL_OK;
}

int returnObjectName(const TclObject* object) {
    // Null resets the result, so that nothing from an earlier command is returned as a name.
    if (object != nullptr)
        Tcl_SetObjResult(TgTclGlobs::interp, object->nameObj());
    else
        Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

void splitFileName(const String& fileName, String& base, String& ext) {
    // "a.tar.gz" gives "a.tar" and "gz"; ".rc" gives an empty base and "rc".
    const int dot = fileName.lastIndexOf('.');
    if (dot < 0) {
        base = fileName;
        ext = String();
        return;
    }
    // base is written while fileName is still needed, so the two must not be the same String.
    base = String(fileName.chars(), dot);
    ext = String(fileName.chars() + dot + 1);
}
