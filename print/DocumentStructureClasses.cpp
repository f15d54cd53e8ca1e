// Registration of the document-structure classes: see DocumentStructureClasses.h. Not built yet.
#include "print/DocumentStructureClasses.h"

void registerDocumentStructureClasses() {}
