// Registration of the location classes: see LocationClasses.h. Not built yet.
#include "custom/LocationClasses.h"

void registerLocationClasses() {}
