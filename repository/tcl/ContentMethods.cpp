// The table of the bodies content installs: see ContentMethods.h.
#include "repository/tcl/ContentMethods.h"

#include "script/TclError.h"

namespace {
constexpr int notInstalled = 210212;
}

// Each handler starts null through its member initialiser, so a method called before content
// installs its bodies takes the error branch of runContentMethod.
ContentMethods contentMethods;

int runContentMethod(TclMethodHandler body, const char* method, const char* className,
                     TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (body == nullptr)
        return (TclError(notInstalled) << method << className).report();
    return body(object, objc, objv);
}
