/*
 * Runs a script method on an object and reads an int from the start of the interpreter's result.
 */
#include "reveng/REScriptAnswer.h"

#include "script/TclClass.h"
#include "script/TgTclGlobs.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

int scriptAnswer(TclObject* object, const char* method) {
    TclClass* cls = object->objectClass();
    if (cls == nullptr)
        return 0;
    // The method may delete the object: nothing of it is read afterwards.
    cls->callMethod(object, method, 0, nullptr, true);
    const char* text = Tcl_GetStringResult(TgTclGlobs::interp);
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    char* end = nullptr;
    // strtol leaves errno alone on success, so an older ERANGE would be taken for this call's.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    // Where long is wider than int, "3000000000" becomes INT_MAX.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return value > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(value);
}
