// The credential of the test programs that link tests/support/TestCredential.cpp
// in place of orb/CollectCredential.cpp: the fields come from the source a
// test sets, this process's own until one is set.
#pragma once

#include "orb/ClientAuth.h"

using CredentialSource = void (*)(AuthORB_parms& parms);
// Null puts this process's fields back; returns the previous source.
CredentialSource setCredentialSource(CredentialSource source);
