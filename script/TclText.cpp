// Text conversion between Windows-1252 and Tcl's UTF-8.
#include "script/TclText.h"

#include <cstring>

namespace {

// Tcl keeps an encoding once it has been asked for; holding it for the run
// costs nothing. When the encoding files cannot be found the process's
// system encoding is used instead (Tcl's rule for a null encoding).
Tcl_Encoding windowsEncoding() {
    static Tcl_Encoding encoding = Tcl_GetEncoding(nullptr, "cp1252");
    return encoding;
}

// Plain ASCII reads the same in both encodings: most names and numbers take
// this short way.
bool isAscii(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

String fromUtf(const char* text, int length) {
    if (isAscii(text, length)) {
        return String(text, length);
    }
    Tcl_DString converted;
    Tcl_UtfToExternalDString(windowsEncoding(), text, length, &converted);
    String result(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return result;
}

} // namespace

String tclToString(Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    return fromUtf(text, length);
}

String tclToString(const char* text) {
    return fromUtf(text, static_cast<int>(std::strlen(text)));
}

Tcl_Obj* newTclString(const char* text) {
    int length = static_cast<int>(std::strlen(text));
    if (isAscii(text, length)) {
        return Tcl_NewStringObj(text, length);
    }
    Tcl_DString converted;
    Tcl_ExternalToUtfDString(windowsEncoding(), text, length, &converted);
    Tcl_Obj* result = Tcl_NewStringObj(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return result;
}

Tcl_Obj* newTclString(const String& text) {
    return newTclString(text.chars());
}
