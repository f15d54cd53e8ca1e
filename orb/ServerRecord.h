// ServerRecord: one server definition of the name server: which
// implementation exists, under which name, number and version, with which
// policy and protocol, which program runs it on which host, and for how long
// the definition lives. The host is always held in lower case.
#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "orb/BrokerTypes.h"
#include "orb/Policy.h"

class ORB_istream;
class ORB_ostream;

struct ServerRecord {
    // Empty strings, zero numbers and life time 0 (persistent), so that a
    // failed call that returns a record returns a known one.
    ServerRecord() = default;
    // The combined id is computed and the host lower-cased.
    ServerRecord(const String& name, uint16_t id, uint16_t version, Policy policy,
                 const String& protocol, const String& executable, const String& commandLine,
                 const String& host, int32_t lifeTime);

    // Takes the number from the high 16 bits and the version from the low.
    void setFullId(implemId_t fullId);

    String name;
    uint16_t id = 0;
    uint16_t version = 0;
    implemId_t fullId = 0;
    Policy policy = sharedPolicy;
    String protocol;
    String executable;
    String commandLine;
    String host;
    int32_t lifeTime = 0;
};

// string name; u_short id, version; u_long fullId; long policy; strings
// protocol, executable, commandLine, host; int lifeTime. The reader stores
// the policy only on a good read and lower-cases the host.
ORB_ostream& operator<<(ORB_ostream& s, const ServerRecord& record);
ORB_istream& operator>>(ORB_istream& s, ServerRecord& record);
