// See Inversions.h.
#include "program/Inversions.h"

#include "context/ClientContext.h"
#include "foundation/ExceptionHandler.h"

void installInversions() {
    installFatalMessages();
    installContextView();
}
