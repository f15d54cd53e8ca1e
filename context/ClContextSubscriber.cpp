// A subscriber's side of its registrations. See ClContextSubscriber.h.
#include "context/ClContextSubscriber.h"

#include "context/ClientContext.h"

ClContextSubscriber::~ClContextSubscriber() {
    // Each removal takes one entry of joined_ with it.
    while (!joined_.isEmpty())
        joined_.last()->removeSubscriber(this);
}

void* ClContextSubscriber::castTo(const std::type_info& type) {
    return RTTI::castThrough<ClContextSubscriber, RTTI>(this, type);
}
