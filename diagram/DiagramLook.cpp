#include "diagram/DiagramLook.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"

String diagramLook() {
    // Asked for every association and its ends: the name is made once.
    static const String name(K5_diagram_look);
    if (const K5Var* look = globalEnvironment().find(name))
        return look->value;
    return String();
}
