// The host's text-to-number helpers: see TclConversions.h.
#include "script/TclConversions.h"

#include "foundation/CharacterClass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// True when only white space follows end.
bool onlySpaceAfter(const char* end) {
    while (*end != '\0' && isLocaleSpace(static_cast<unsigned char>(*end))) {
        ++end;
    }
    return *end == '\0';
}

int notANumber(Tcl_Interp* interp, const char* expected, const char* text) {
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "expected ", expected, " but got \"", text, "\"", nullptr);
    return TCL_ERROR;
}

} // namespace

int getLong(Tcl_Interp* interp, const char* text, long& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 0);
    if (end == text || !onlySpaceAfter(end)) {
        return notANumber(interp, "integer", text);
    }
    out = value;
    return TCL_OK;
}

int getUnsigned(Tcl_Interp* interp, const char* text, unsigned long& out) {
    while (*text != '\0' && isLocaleSpace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    char* end = nullptr;
    unsigned long value = *text == '-' ? 0 : std::strtoul(text, &end, 0);
    if (*text == '-' || end == text || !onlySpaceAfter(end)) {
        return notANumber(interp, "unsigned integer", text);
    }
    out = value;
    return TCL_OK;
}

int getRelativeIndex(Tcl_Interp* interp, const char* text, int count, long& out) {
    std::string expression;
    if (std::strncmp(text, "end", 3) == 0 || std::strncmp(text, "len", 3) == 0) {
        char number[24];
        std::snprintf(number, sizeof number, "%d", text[0] == 'e' ? count - 1 : count);
        expression = number;
        expression += text + 3;
        text = expression.c_str();
    }
    return Tcl_ExprLong(interp, text, &out);
}
