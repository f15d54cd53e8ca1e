/*
 * Forwards the native isAccessor call to the script through scriptAnswer.
 */
#include "reveng/TclREMethod.h"

#include "reveng/REScriptAnswer.h"

int TclREMethod::isAccessor() {
    return scriptAnswer(this, "isAccessor");
}
