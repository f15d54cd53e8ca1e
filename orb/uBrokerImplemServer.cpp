// The hand-written operations of running servers: the administration proxy of
// the broker on the server's host, and the server's implementation as that
// broker knows it. Neither looks at the message handler between its calls:
// a failed step yields a nil handle at the next, with the step's messages left.
#include "orb/BrokerImplem.h"
#include "orb/BrokerImplemServer.h"
#include "orb/BrokerProxy.h"
#include "orb/NameServer.h"
#include "orb/ORB_admin.h"

BrokerProxy BrokerImplemServer_proxy::broker() {
    ORB_admin* admin = ORB_admin::current();
    NameServer nameServer = admin != nullptr ? admin->nameServer() : NameServer();
    if (nameServer.isNil())
        return BrokerProxy();
    const String hostname = host();
    return BrokerProxy(nameServer->findBroker(hostname));
}

BrokerImplem BrokerImplemServer_proxy::implementation() {
    BrokerProxy administration = broker();
    if (administration.isNil())
        return BrokerImplem();
    const implemId_t id = implemId();
    return administration->findImplementation(id);
}
