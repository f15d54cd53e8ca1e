// ImpDescriptor: what the broker says about a server implementation: its
// name, host and protocol, its connection policy and the tuning values of the
// broker protocol. It is the record the client makes an Implementation from.
#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "orb/BrokerTypes.h"

class ORB_istream;
class ORB_ostream;

struct ImpDescriptor {
    // Bit 0 of flags: the host is fixed. Configuration may not move the
    // implementation, and a lookup by name replaces a known implementation
    // when the broker reports another host.
    static constexpr uint16_t hostFixed = 1;

    // All zero, empty strings.
    ImpDescriptor() = default;
    ImpDescriptor(implemId_t id, const String& name, const String& host, const String& protocol,
                  uint16_t policy, int32_t linger, int32_t report, int32_t maxInstances,
                  int32_t maxClients, int32_t probeControlFirst, int32_t probeControlSecond,
                  int32_t probeMaxDelay, int32_t probeTimeout, uint16_t flags);

    implemId_t id = 0;
    // Also the tool name of the implementation's configuration overrides.
    String name;
    String host;
    // "tcp" or "udp".
    String protocol;
    uint16_t policy = 0;
    int32_t linger = 0;
    int32_t report = 0;
    int32_t maxInstances = 0;
    int32_t maxClients = 0;
    int32_t probeControl[2] = {0, 0};
    int32_t probeMaxDelay = 0;
    // Seconds: the stream transport's idle probe.
    int32_t probeTimeout = 0;
    uint16_t flags = 0;
};

// The fields in declaration order: u_long id; strings name, host, protocol;
// u_short policy; long linger, report; int maxInstances, maxClients, the two
// probe-control values; long probeMaxDelay, probeTimeout; u_short flags. A
// read stops at the first field that fails.
ORB_ostream& operator<<(ORB_ostream& s, const ImpDescriptor& d);
ORB_istream& operator>>(ORB_istream& s, ImpDescriptor& d);
