// The argument list of a remote call: marshalling, unmarshalling, freeing the
// values, and the refusal of nil object arguments.
#include "orb/ORB_Args.h"

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_streamBase.h"

// Walks a null-terminated holder array to move a call's arguments through a stream. Destruction
// frees values only with the freeValues bit, and since it goes through the caller's holders, they
// must outlive the list.
ORB_Args::~ORB_Args() {
    if (!(flags & freeValues) || holders == nullptr)
        return;
    for (ORB_AbstractArgument** h = holders; *h != nullptr; ++h)
        (*h)->freeValue();
}

void ORB_Args::marshal(ORB_ostream& s, int mask) {
    if (holders == nullptr || !s.good())
        return;
    // An in-out holder has direction 3, so it matches both mask 1 and mask 2.
    for (ORB_AbstractArgument** h = holders; *h != nullptr && !s.failed(); ++h)
        if ((*h)->direction & mask)
            (*h)->marshal(s);
}

void ORB_Args::unmarshal(ORB_istream& s, int mask) {
    if (holders == nullptr || !s.good())
        return;
    for (ORB_AbstractArgument** h = holders; *h != nullptr && !s.failed(); ++h)
        if ((*h)->direction & mask)
            (*h)->unmarshal(s);
}

int checkNilArgument(ORB_ostream& s, bool isNil, const char* name) {
    if (!isNil)
        return 0;
    currentExceptionHandler().add(ERROR, 120039) << (name ? name : "?");
    // The fail flag ends the walk in ORB_Args::marshal before the next holder.
    s.setFail();
    return -1;
}
