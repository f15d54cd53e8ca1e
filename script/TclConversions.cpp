// The host's text-to-number helpers: see TclConversions.h.
#include "script/TclConversions.h"

#include "foundation/CharacterClass.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// True when only white space follows end.
bool onlySpaceAfter(const char* end) {
    // The cast keeps bytes above 127 from reaching the test as negative numbers.
    while (*end != '\0' && isLocaleSpace(static_cast<unsigned char>(*end))) {
        ++end;
    }
    return *end == '\0';
}

// The result is cleared first because Tcl_AppendResult would add to text left there, such as an
// earlier error.
int notANumber(Tcl_Interp* interp, const char* expected, const char* text) {
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "expected ", expected, " but got \"", text, "\"", nullptr);
    return TCL_ERROR;
}

} // namespace

int getLong(Tcl_Interp* interp, const char* text, long& out, long min, long max) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    long value = std::strtol(text, &end, 0);
    // A number out of range gets the same text as no number: scripts match
    // Tcl's own words.
    if (end == text || !onlySpaceAfter(end) || errno == ERANGE || value < min || value > max) {
        return notANumber(interp, "integer", text);
    }
    // out is written only on success; after an error the caller's value is unchanged.
    out = value;
    return TCL_OK;
}

int getUnsigned(Tcl_Interp* interp, const char* text, unsigned long& out, unsigned long max) {
    // The space is skipped here so that the sign can be seen: strtoul itself accepts "-1" and
    // wraps it to the largest value.
    while (*text != '\0' && isLocaleSpace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long value = *text == '-' ? 0 : std::strtoul(text, &end, 0);
    if (*text == '-' || end == text || !onlySpaceAfter(end) || errno == ERANGE || value > max) {
        return notANumber(interp, "unsigned integer", text);
    }
    out = value;
    return TCL_OK;
}

int getInt(Tcl_Interp* interp, Tcl_Obj* word, int& out) {
    Tcl_WideInt value = 0;
    if (Tcl_GetWideIntFromObj(interp, word, &value) != TCL_OK) {
        return TCL_ERROR;
    }
    // The wide parser wraps up to 2^64 - 1 too; the double reading of the
    // same word does not.
    double magnitude = 0;
    // 18446744073709551615 can come back as -1, which fits an int, but its double reading of about
    // 1.8e19 is refused below.
    Tcl_GetDoubleFromObj(nullptr, word, &magnitude);
    if (value < INT_MIN || value > INT_MAX || magnitude < INT_MIN - 1.0 || magnitude > INT_MAX + 1.0) {
        return notANumber(interp, "integer", Tcl_GetString(word));
    }
    out = static_cast<int>(value);
    return TCL_OK;
}

int getFiniteDouble(Tcl_Interp* interp, Tcl_Obj* word, double limit, double& out) {
    double value = 0;
    if (Tcl_GetDoubleFromObj(interp, word, &value) != TCL_OK) {
        return TCL_ERROR;
    }
    // A NaN compares false with any limit, so the magnitude test alone would let it through.
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        char bound[32];
        std::snprintf(bound, sizeof bound, "%g", limit);
        const std::string expected = std::string("a finite number up to ") + bound;
        return notANumber(interp, expected.c_str(), Tcl_GetString(word));
    }
    out = value;
    return TCL_OK;
}

int getRelativeIndex(Tcl_Interp* interp, const char* text, int count, long& out) {
    std::string expression;
    // With count 5, "end-1" becomes "4-1" and gives 3, while "len-1" becomes "5-1" and gives 4.
    // With count 0, "end" gives -1; the caller has to check the range.
    if (std::strncmp(text, "end", 3) == 0 || std::strncmp(text, "len", 3) == 0) {
        char number[24];
        std::snprintf(number, sizeof number, "%d", text[0] == 'e' ? count - 1 : count);
        expression = number;
        expression += text + 3;
        // text now points into expression, which is declared outside this block so that it lives
        // until the evaluation.
        text = expression.c_str();
    }
    return Tcl_ExprLong(interp, text, &out);
}
