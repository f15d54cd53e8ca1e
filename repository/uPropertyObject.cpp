// The hand-written member of property objects: the owner's number, which the
// identifier carries, so that it is known without the object's image.
#include "repository/PropertyObject.h"

int PropertyObject_proxy::ownerId() { return obid().user2; }
