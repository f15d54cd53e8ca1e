// Registration of the reverse-engineering classes: see ReverseEngineeringClasses.h.
#include "reveng/ReverseEngineeringClasses.h"

#include "reveng/REMeasuring.h"
#include "reveng/REModelScriptClasses.h"
#include "script/TclClass.h"

void registerReverseEngineeringClasses() {
    makeReverseEngineeringMeasuring();
    // Once per interpreter.
    if (TclClass::find("REObject", false))
        return;
    registerReverseEngineeringModelClasses();
    registerReverseEngineeringLayoutClasses();
}
