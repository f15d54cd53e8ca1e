#include "diagram/DiagramLook.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"

String diagramLook() {
    if (const K5Var* look = globalEnvironment().find(K5_diagram_look))
        return look->value;
    return String();
}
