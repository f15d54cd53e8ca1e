// Registration of the document-structure Tcl classes "DocComponent" and "DocStructure".
#pragma once

// Called once by the program's start-up.
void registerDocumentStructureClasses();
