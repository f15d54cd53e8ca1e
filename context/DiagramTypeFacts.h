// The registrations of the component facts of the nine diagram types. Each
// print-out calls its diagram type's function once it is constructed, before
// any component is made; each function registers at most once per process.
// A later registration of a type name replaces the earlier fact, so the
// shared types ("note", "note_conn", "Vertex") carry the diagram type
// registered last.
#pragma once

void registerCadFacts(); // class diagram
void registerCcdFacts(); // class communication diagram
void registerCdmFacts(); // class definition matrix
void registerCodFacts(); // collaboration diagram
void registerDfdFacts(); // data flow diagram
void registerEtdFacts(); // sequence diagram
void registerMgdFacts(); // message generalization diagram
void registerStdFacts(); // state transition diagram
void registerUcdFacts(); // use case diagram
