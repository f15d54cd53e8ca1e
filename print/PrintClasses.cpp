// Registration of the print classes: see PrintClasses.h. Not built yet.
#include "print/PrintClasses.h"

void registerPrintClasses() {}
