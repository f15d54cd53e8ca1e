// The notation look of the diagrams: the value of "K5_diagram_look", read
// afresh at every call so that a change takes effect at once; the empty text
// when the variable is missing, which is neither "UML" nor "OMT".
#pragma once

#include "foundation/String.h"

String diagramLook();
