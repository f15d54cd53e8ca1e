// ImpDescriptor: the broker's description of a server implementation: name,
// host, protocol, connection policy and the tuning values of the broker
// protocol. A new descriptor is all zero with empty strings.
#pragma once

#include <cstdint>

#include "foundation/String.h"

struct ImpDescriptor {
    // (implementation number << 16) | version.
    uint32_t id = 0;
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
    // Seconds; the stream transport's idle probe.
    int32_t probeTimeout = 0;
    // Bit 0: the host is fixed.
    uint16_t flags = 0;
};
