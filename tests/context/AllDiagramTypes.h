// Registers the facts of all nine diagram types, cad first and ucd last, so
// that the shared types end up with "ucd" whatever this test program
// registered before.
#pragma once

#include "context/DiagramTypeFacts.h"

inline void registerAllDiagramTypes() {
    registerCadFacts();
    registerCcdFacts();
    registerCdmFacts();
    registerCodFacts();
    registerDfdFacts();
    registerEtdFacts();
    registerMgdFacts();
    registerStdFacts();
    registerUcdFacts();
}
