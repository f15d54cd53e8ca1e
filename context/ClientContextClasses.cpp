// Registration of the client-context classes: see ClientContextClasses.h. Not built yet.
#include "context/ClientContextClasses.h"

void registerClientContextClasses() {}
