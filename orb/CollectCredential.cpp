// The fields of this process's full credential, alone in its file: a test
// program links fields of its own in its place (tests/support/TestCredential.cpp).
#include "orb/ClientAuth.h"

void collectCredential(AuthORB_parms& parms) {
    parms.collect();
}
