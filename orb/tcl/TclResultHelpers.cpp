// Result setting of generated Tcl methods.
#include "orb/tcl/TclResultHelpers.h"

#include "foundation/ExceptionHandler.h"
#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclORB_Object.h"
#include "script/GarbageCollector.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

#include <charconv>
#include <cmath>

namespace {

// Callers test for the command's errors before they make the value.
int setResult(Tcl_Obj* value) {
    // The callers pass the new value inside a conditional expression, so it is made only when the
    // command has no errors and no Tcl object is left without an owner.
    Tcl_SetObjResult(TgTclGlobs::interp, value);
    return 0;
}

void appendElement(Tcl_Obj* value) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    Tcl_Obj* result = Tcl_GetObjResult(interp);
    // Tcl_ListObjAppendElement panics on a shared object, so a result that something else also
    // refers to is copied, and the copy becomes the result before it grows.
    if (Tcl_IsShared(result)) {
        result = Tcl_DuplicateObj(result);
        Tcl_SetObjResult(interp, result);
    }
    if (Tcl_ListObjAppendElement(interp, result, value) != TCL_OK) {
        // A result that is no list cannot take elements: start a list anew.
        Tcl_Obj* list = Tcl_NewListObj(1, &value);
        // This also replaces the error text that the failed append left in the interpreter.
        Tcl_SetObjResult(interp, list);
    }
}

} // namespace

bool methodPostedAnyMessage() {
    return MessageMark::commandStart().anyMessageSince();
}

int returnString(const String& text) {
    if (commandHasErrors()) {
        return 1;
    }
    setTclResult(text);
    return 0;
}

int returnText(const char* text, bool firstCharacter) {
    if (commandHasErrors()) {
        return 1;
    }
    // With firstCharacter set, "abc" gives "a"; an empty text keeps length 0, so its terminating
    // null is not taken for a character.
    setTclResult(firstCharacter ? String(text, text[0] != '\0' ? 1 : 0) : String(text));
    return 0;
}

int returnLocalName(const char* name) {
    if (commandHasErrors()) {
        return 1;
    }
    Tcl_SetObjResult(TgTclGlobs::interp, newTclLocal(name));
    return 0;
}

int returnLong(long value) {
    return commandHasErrors() ? 1 : setResult(Tcl_ObjPrintf("%ld", value));
}

int returnUnsignedLong(unsigned long value) {
    // A signed conversion would show the upper half of the range as negative numbers.
    return commandHasErrors() ? 1 : setResult(Tcl_ObjPrintf("%lu", value));
}

int returnDouble(double value) {
    return commandHasErrors() ? 1 : setResult(Tcl_NewDoubleObj(value));
}

String floatText(float value) {
    // Infinity and NaN must not reach the test below: "inf" has neither a point nor an "e" and
    // would become "inf.0".
    if (!std::isfinite(value)) {
        char text[TCL_DOUBLE_SPACE];
        Tcl_PrintDouble(nullptr, value, text);
        return String(text);
    }
    // to_chars without a format gives the shortest text that reads back as
    // the same float.
    char text[48];
    // to_chars writes no terminating null, so the end of the buffer is held back to leave room for
    // it.
    auto [end, fault] = std::to_chars(text, text + sizeof text - 3, value);
    (void)fault;
    *end = '\0';
    // 5.0f is written "5" and becomes "5.0", while "0.1" and "1e+10" already read as
    // floating-point numbers and stay as they are.
    bool integral = true;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.' || *c == 'e') {
            integral = false;
        }
    }
    String result(text);
    if (integral) {
        result += ".0";
    }
    return result;
}

int returnFloat(float value) {
    return commandHasErrors() ? 1 : setResult(newTclString(floatText(value)));
}

int returnObject(const ORB_object& reference, TclClass* defaultClass) {
    if (commandHasErrors()) {
        return 1;
    }
    setTclResult(getObjectWrapperName(reference, defaultClass));
    // A constructor that refused the object has left its messages.
    return commandHasErrors();
}

int returnEnumName(int value, const char* (*nameOf)(int)) {
    if (commandHasErrors()) {
        return 1;
    }
    const char* name = nameOf(value);
    // returnText tests for errors again, so a converter that gives a name but has posted an error
    // still fails the method.
    return name == nullptr ? 1 : returnText(name);
}

int returnNothing() {
    if (commandHasErrors()) {
        return 1;
    }
    Tcl_ResetResult(TgTclGlobs::interp);
    return 0;
}

void beginListResult() {
    // The append helpers add to whatever the result holds, so it is emptied first. The hold lasts
    // until endListResult, which must therefore follow on every path.
    Tcl_ResetResult(TgTclGlobs::interp);
    GarbageCollector::instance.hold();
}

int endListResult() {
    // Released before the errors are tested, so the hold ends either way. After an error the
    // elements appended so far stay in the result.
    GarbageCollector::instance.release();
    return commandHasErrors();
}

int returnStringList(const ORB_Sequence<String>& strings) {
    beginListResult();
    for (int i = 0; i < strings.count; ++i) {
        appendElement(newTclString(strings.at(i)));
    }
    return endListResult();
}

int returnIdentifierList(const ORB_Sequence<OBID>& ids) {
    beginListResult();
    for (int i = 0; i < ids.count; ++i) {
        appendTextElement(ids.at(i).text().chars());
    }
    return endListResult();
}

void appendObjectElement(const ORB_object& reference, TclClass* defaultClass) {
    appendElement(newTclString(getObjectWrapperName(reference, defaultClass)));
}

void appendTextElement(const char* text) {
    appendElement(newTclString(text));
}

void appendLongElement(long value) {
    appendElement(Tcl_ObjPrintf("%ld", value));
}

void appendUnsignedLongElement(unsigned long value) {
    appendElement(Tcl_ObjPrintf("%lu", value));
}

void appendDoubleElement(double value) {
    appendElement(Tcl_NewDoubleObj(value));
}

void appendFloatElement(float value) {
    // Widened to a double, 0.1f would show as 0.10000000149011612; floatText gives "0.1".
    appendElement(newTclString(floatText(value)));
}
