// ClientAuth: the credential and verifier a server connection sends with
// every call record.
//
// The connection starts with the full credential, a body naming the time, this
// process, its parent, the host and the user. A server may hand back a short
// credential of its own in a reply's verifier, which the connection then sends
// instead; a rejected call is sent again with a freshly built full
// credential. The verifier stays the null value for the whole life of the
// connection.
//
// A full credential whose body would not fit in 400 bytes, or that has no host
// name to name, is never sent truncated or empty: building it posts a
// message, and the call records of the connection fail to encode until a
// later renewal succeeds.
#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "orb/OpaqueAuth.h"

// The body of the full credential, in wire order.
struct AuthORB_parms {
    int32_t time = 0;
    int32_t processId = 0;
    // "K5_parent_pid" read as a decimal number; 0 when it is not set.
    int32_t parentProcessId = 0;
    // Empty when the host's name is not available.
    String host;
    String user;

    // Fills the fields for this process now.
    void collect();
    // The five fields as XDR into a body of at most 400 bytes: 0; -1 when they
    // do not fit (the value is left as it was).
    int encode(OpaqueAuth& auth) const;
    // The server side's reading of a body: 0, or -1 when it is malformed.
    int decode(const char* bytes, uint32_t length);
};

class ClientAuth {
public:
    // Builds the full credential at once.
    ClientAuth();
    ClientAuth(const ClientAuth&) = delete;
    ClientAuth& operator=(const ClientAuth&) = delete;

    // Builds the full credential anew: 0; -1 after ERROR 120074 (no host
    // name) or ERROR 120075 (the body's size) when it cannot be built, and
    // then the connection has no credential to send.
    int renew();
    // Called for every accepted reply before its deltas and results are used:
    // flavor 0 keeps the credential, flavor 2 makes the verifier's body the
    // credential (taken from the verifier); both answer 0. Any other flavor
    // posts ERROR 120007, frees the verifier's body and answers 6.
    int acceptVerifier(OpaqueAuth& verifier);

    // Whether there is a credential to send.
    bool ready() const { return ready_; }

    OpaqueAuth credential;
    OpaqueAuth verifier;

private:
    bool ready_ = false;
};

// Where renew takes the fields of the full credential from: this process's
// (AuthORB_parms::collect). It is the one function of orb/CollectCredential.cpp,
// so that a test program can link fields of its own in its place.
void collectCredential(AuthORB_parms& parms);
