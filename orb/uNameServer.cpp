// The hand-written operations of the name server: a changed or removed server
// definition is carried to every broker the name server knows.
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/BrokerProxy.h"
#include "orb/NameServer.h"

// The definition is changed first; each broker is then told, whatever the
// others answered. A failed notice makes the result -1, its messages stay.
int NameServer_proxy::changeServerDefinition(uint16_t imp, uint16_t vers, const String& name,
                                             const String& policy, const String& protocol,
                                             const String& exe, const String& cmdln,
                                             const String& host) {
    if (changeServerDefinitionStub(imp, vers, name, policy, protocol, exe, cmdln, host) == -1)
        return -1;
    const MessageMark mark;
    const implemId_t id = (static_cast<implemId_t>(imp) << 16) | vers;
    const ORB_Sequence<OBID> ids = brokers();
    for (int i = 0; i < ids.count; ++i) {
        BrokerProxy broker(ids.at(i));
        if (!broker.isNil())
            broker->implementationChanged(id);
    }
    return mark.anyErrorSince() ? -1 : 0;
}

// Implementations below 1000 are known to the brokers, which must let go of
// them first; the first broker that cannot leaves the definition in place.
// Those of 1000 and above live in the name server only.
int NameServer_proxy::removeServerDefinition(implemId_t id) {
    if ((id >> 16) < 1000) {
        ExceptionHandler& handler = currentExceptionHandler();
        const ORB_Sequence<OBID> ids = brokers();
        for (int i = 0; i < ids.count; ++i) {
            BrokerProxy broker(ids.at(i));
            if (broker.isNil())
                continue;
            const MessageMark mark;
            broker->removeImplementation(id);
            if (mark.anyErrorSince()) {
                const String brokerHost = broker->host();
                handler.add(ERROR, 120073) << static_cast<unsigned>(id >> 16)
                                           << static_cast<unsigned>(id & 0xFFFF) << brokerHost;
                return -1;
            }
        }
    }
    return removeServerDefinitionStub(id) == -1 ? -1 : 0;
}
