// Registration of the property-editing classes: see PropertyEditingClasses.h. Not built yet.
#include "content/PropertyEditingClasses.h"

void registerPropertyEditingClasses() {}
