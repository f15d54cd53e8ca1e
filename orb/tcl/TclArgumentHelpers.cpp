// Argument conversions of generated Tcl methods.
#include "orb/tcl/TclArgumentHelpers.h"

#include <cfloat>
#include <cstdint>

#include "foundation/Date.h"
#include "foundation/PathName.h"
#include "foundation/VersionNumber.h"
#include "script/TclConversions.h"
#include "script/TclError.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

namespace {

// The interpreter's error (the parser's text) as the message of the failure.
int parserFailed() {
    TclError().report();
    return 1;
}

} // namespace

// windowsText answers true on success, so its answer is turned round to the 0 or 1 that the
// conversions here share.
int stringArgument(Tcl_Obj* word, String& out) {
    return windowsText(word, out) ? 0 : 1;
}

int intArgument(Tcl_Obj* word, int& out) {
    return getInt(TgTclGlobs::interp, word, out) == TCL_OK ? 0 : parserFailed();
}

int unsignedArgument(Tcl_Obj* word, unsigned long& out) {
    // The explicit limit matters where unsigned long has 64 bits: 4294967296 would fit the
    // variable there, yet it is refused.
    return getUnsigned(TgTclGlobs::interp, Tcl_GetString(word), out, UINT32_MAX) == TCL_OK ? 0 : parserFailed();
}

int doubleArgument(Tcl_Obj* word, double& out) {
    return getFiniteDouble(TgTclGlobs::interp, word, DBL_MAX, out) == TCL_OK ? 0 : parserFailed();
}

int floatArgument(Tcl_Obj* word, float& out) {
    double value = 0;
    // Parsing as a double bounded by FLT_MAX comes first, because casting a double beyond a
    // float's range is undefined. A word such as 1e39 fails here, and out keeps its old value.
    if (getFiniteDouble(TgTclGlobs::interp, word, FLT_MAX, value) != TCL_OK)
        return parserFailed();
    out = static_cast<float>(value);
    return 0;
}

int dateArgument(Tcl_Obj* word, Date& out) {
    long seconds = 0;
    if (Tcl_GetLongFromObj(TgTclGlobs::interp, word, &seconds) != TCL_OK)
        return parserFailed();
    out.set(seconds);
    return 0;
}

int charArgument(Tcl_Obj* word, char& out) {
    String text;
    if (!windowsText(word, text))
        return 1;
    // The length is taken after conversion, so é counts as one character although Tcl holds it in
    // two bytes of UTF-8. An empty word has length 0 and fails too.
    if (text.length() != 1) {
        notOneCharError(Tcl_GetString(word));
        return 1;
    }
    out = text.chars()[0];
    return 0;
}

// A value made from the word's text as one side's conversion gives it.
template <class Value, bool (*convert)(Tcl_Obj*, String&)> int converted(Tcl_Obj* word, Value& out) {
    String text;
    if (!convert(word, text))
        return 1;
    out = Value(text.chars());
    return 0;
}

int versionArgument(Tcl_Obj* word, VersionNumber& out) {
    return converted<VersionNumber, windowsText>(word, out);
}

int pathArgument(Tcl_Obj* word, PathName& out) {
    return converted<PathName, windowsText>(word, out);
}

int localPathArgument(Tcl_Obj* word, PathName& out) {
    return converted<PathName, fileNameText>(word, out);
}

int stringsArgument(Tcl_Obj* word, ORB_Sequence<String>& out) {
    int n = 0;
    Tcl_Obj** elements = nullptr;
    // The elements array belongs to the list value in word, so it is read here and not freed.
    if (Tcl_ListObjGetElements(TgTclGlobs::interp, word, &n, &elements) != TCL_OK)
        return parserFailed();
    // Filling a separate sequence keeps out whole: if the third of five elements fails, the two
    // already converted are dropped with it.
    ORB_Sequence<String> strings(n);
    for (int i = 0; i < n; ++i) {
        if (!windowsText(elements[i], strings.at(i, 0)))
            return 1;
    }
    out = strings;
    return 0;
}
