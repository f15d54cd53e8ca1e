/*
 * Forwards the native isAssocAttr call to the script through scriptAnswer.
 */
#include "reveng/TclREAttrib.h"

#include "reveng/REScriptAnswer.h"

int TclREAttrib::isAssocAttr() {
    return scriptAnswer(this, "isAssocAttr");
}
