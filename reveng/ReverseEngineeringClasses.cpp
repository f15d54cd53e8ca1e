// Registration of the reverse-engineering classes: see ReverseEngineeringClasses.h. Not built yet.
#include "reveng/ReverseEngineeringClasses.h"

void registerReverseEngineeringClasses() {}
