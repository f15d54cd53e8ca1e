// See TestCredential.h. Linked as an object, so that its collectCredential is
// the program's and the library's file is never taken.
#include "tests/support/TestCredential.h"

namespace {

void ownFields(AuthORB_parms& parms) {
    parms.collect();
}

CredentialSource source = ownFields;

} // namespace

CredentialSource setCredentialSource(CredentialSource replacement) {
    const CredentialSource previous = source;
    source = replacement ? replacement : ownFields;
    return previous;
}

void collectCredential(AuthORB_parms& parms) {
    source(parms);
}
