// Enumeration names and values for the Tcl methods of remote interfaces.
#include "orb/tcl/TclAlternatives.h"

#include "foundation/ExceptionHandler.h"
#include "script/TclErrorStack.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

#include <cstring>

// The callers here take any negative result as an unknown name, so a pair with a negative value
// could never be parsed.
int TclAlternatives::valueOf(const char* text) const {
    for (const TclAlternative* pair = table_; pair->name != nullptr; ++pair) {
        if (std::strcmp(pair->name, text) == 0) {
            return pair->value;
        }
    }
    return -1;
}

const char* TclAlternatives::nameOf(int value) const {
    for (const TclAlternative* pair = table_; pair->name != nullptr; ++pair) {
        // The loop stops at the terminator before comparing its value, so asking for -1 gives
        // null.
        if (pair->value == value) {
            return pair->name;
        }
    }
    return nullptr;
}

const char* lookupEnumValueName(int value, const TclAlternative* table, const char* typeName) {
    const char* name = TclAlternatives(table).nameOf(value);
    if (name == nullptr) {
        currentExceptionHandler().add(ERROR, 113003) << value << typeName;
    }
    return name;
}

String enumNameList(const TclAlternative* table) {
    String names;
    for (const TclAlternative* pair = table; pair->name != nullptr; ++pair) {
        if (pair != table) {
            names += ", ";
        }
        names += pair->name;
    }
    return names;
}

namespace {

// Always returns -1, so callers can post and fail in one expression.
int unknownName(const char* name, const TclAlternative* table, const char* typeName) {
    currentExceptionHandler().add(ERROR, 113002)
        << tclToShown(name) << typeName << enumNameList(table);
    return -1;
}

} // namespace

int parseEnumValue(const char* text, int& value, const TclAlternative* table,
                   const char* typeName, EnumWords words) {
    TclAlternatives alternatives(table);
    // Without a blank or tab the text is compared as it stands, never split as a list; an empty
    // text is thus an unknown name.
    if (std::strpbrk(text, " \t") == nullptr) {
        value = alternatives.valueOf(text);
        return value >= 0 ? 0 : unknownName(text, table, typeName);
    }
    value = 0;
    Tcl_Interp* interp = TgTclGlobs::interp;
    int count = 0;
    const char** elements = nullptr;
    // A failed split allocates nothing, so this return has nothing to free.
    if (Tcl_SplitList(interp, text, &count, &elements) != TCL_OK) {
        transferTclError();
        return unknownName(text, table, typeName);
    }
    int result = 0;
    for (int i = 0; i < count; ++i) {
        int element = alternatives.valueOf(elements[i]);
        if (element < 0) {
            result = unknownName(elements[i], table, typeName);
            // Leaves the loop instead of returning, so that the elements are still freed below.
            break;
        }
        value |= element;
    }
    // Tcl_SplitList puts the array and its strings in one block: one call frees both, and no
    // element may be used afterwards.
    Tcl_Free(reinterpret_cast<char*>(elements));
    // Flags 1 and 4 make 5, which passes here only if some pair has the value 5. A text of blanks
    // alone makes 0: fine for flags, but an enumeration needs a pair with 0.
    if (result == 0 && words == enumValue && alternatives.nameOf(value) == nullptr)
        result = unknownName(text, table, typeName);
    return result;
}
