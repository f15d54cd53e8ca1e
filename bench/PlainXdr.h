// The plain form of an object identifier for the benchmarks' floors: loops
// of the system's XDR library over memory, beside the broker's streams.
#pragma once

#include <rpc/xdr.h>

struct PlainId {
    u_int counter, hostId;
    int time;
    char* className;
    u_int user1;
    int user2;
};

// Either way; decoding allocates the class name when it is null.
inline bool xdrPlainId(XDR* x, PlainId& id) {
    return xdr_u_int(x, &id.counter) && xdr_u_int(x, &id.hostId) && xdr_int(x, &id.time) &&
           xdr_string(x, &id.className, ~0u) && xdr_u_int(x, &id.user1) && xdr_int(x, &id.user2);
}
