// CallHeader: the header of a call record as a server program reads it.
//
// A call record is: int 101 (the protocol version), u_int request id, the
// credential, the verifier, the released objects (a delta sequence), the int
// request kind and the kind's body. The client writes it (ServerConnection);
// servers read the header with readCallHeader and the body's arguments
// themselves.
#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "orb/OBID.h"
#include "orb/ObjectDelta.h"
#include "orb/OpaqueAuth.h"

struct CallHeader {
    static constexpr int32_t protocolVersion = 101;

    int32_t version = 0;
    uint32_t id = 0;
    OpaqueAuth credential;
    OpaqueAuth verifier;
    ORB_Sequence<ObjectDelta> released;
    // 1 method call, 2 file transfer, 3 name service, 5 probe.
    int32_t kind = 0;
    // Kinds 1 and 2: the target.
    OBID obid;
    // Kind 1: the operation index and the interface's class name.
    uint32_t operationIndex = 0;
    String className;
    // Kind 2: 1 upload, 2 download.
    uint32_t transferKind = 0;
};

// Reads the header. A version other than 101 posts WARNING 120038 (its
// hundreds, its remainder, 1 and 1) and reading goes on; a kind other than 0,
// 1, 2, 3 and 5 posts ERROR 120036 and fails the stream.
ORB_istream& readCallHeader(ORB_istream& s, CallHeader& header);
