// The item fact's long name.
#include "context/ItemFact.h"

#include "context/ShortLongName.h"

String ItemFact::longName() const {
    return ShortLongName::shortToLong(type);
}
