// The refusal of "delete" for held objects: see NativeHold.h.
#include "custom/NativeHold.h"

#include "script/TclClass.h"
#include "script/TclError.h"

namespace {
// Puts a check in front of the inherited "delete": the plain two-word call on a held object is
// refused, and every other call goes to "Object".
constexpr int stillHeld = 210095;
}

int deleteUnlessHeld(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    const auto* held = dynamic_cast<const NativeHold*>(object);
    if (held != nullptr && held->isHeld() && objc == 2)
        return (TclError(stillHeld) << object->name()).report();
    return TclClass::objectClass()->callback("delete")->invoke(object, objc, objv);
}
