// See Inversions.h.
#include "program/Inversions.h"

#include "content/PropertyEditingClasses.h"
#include "context/ClientContext.h"
#include "foundation/ExceptionHandler.h"
#include "script/TclText.h"

// Content is the highest layer, so this installs the whole list in order.
void installInversions() {
    installInversionsUpTo<InversionLayer::content>();
}
