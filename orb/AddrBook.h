// AddrBook: the request for the address at which an object's operation is
// served, asked of the broker of a given host; and the port of that broker.
#pragma once

#include "foundation/String.h"
#include "orb/OBID.h"

class AddrDescriptor;

class AddrBook {
public:
    // One request: the host asked and the broker's identifier there.
    AddrBook(const String& host, const OBID& broker) : host_(host), broker_(broker) {}

    // Sends the broker's operation 4 "getAddrFor(OBID const & obj, methId_t
    // meth, String const & proto, AddrDescriptor & descrip)" to the book's
    // host and answers its int result: the broker's answer, or -1 when the
    // request failed (its messages are in the process-wide handler).
    int getAddrFor(const OBID& object, int methodIndex, const String& protocol,
                   AddrDescriptor& descriptor);

private:
    String host_;
    OBID broker_;
};

// The port of the broker on a host, in host order: "K5_brokerport" with the
// host as tool name (the variable for that host first, then the plain one),
// read as a decimal number; else the port of the service "cv_broker" for
// the protocol; else FATAL 120041 (the service name, this host's name) and
// -1.
int lookupBrokerPort(const String& host, const String& protocol);
