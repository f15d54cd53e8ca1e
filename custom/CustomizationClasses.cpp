// Registration of the customization classes: see CustomizationClasses.h. Not built yet.
#include "custom/CustomizationClasses.h"

void registerCustomizationClasses() {}
