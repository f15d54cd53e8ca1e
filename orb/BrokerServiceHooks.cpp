// The broker-service side of the connections' handlers: see BrokerServiceHooks.h.
#include "orb/BrokerServiceHooks.h"

#include "orb/Broker.h"
#include "orb/BrokerImplem.h"
#include "orb/BrokerImplemServer.h"
#include "orb/BrokerProxy.h"
#include "orb/CommunicationStartup.h"
#include "orb/Implementation.h"
#include "orb/NameServer.h"
#include "orb/ORBClient.h"
#include "orb/ORB_admin.h"
#include "orb/ServerConnection.h"

namespace {

// The implementation of an id as the broker's administration proxy knows it;
// nil without broker or proxy.
BrokerImplem implementationAtBroker(implemId_t id) {
    ORB_admin* admin = ORB_admin::current();
    // A default Broker is nil, so the test below covers a missing admin as well as a missing
    // broker.
    Broker broker = admin != nullptr ? admin->broker() : Broker();
    if (broker.isNil())
        return BrokerImplem();
    BrokerProxy administration = broker->proxy();
    if (administration.isNil())
        return BrokerImplem();
    return administration->findImplementation(id);
}

} // namespace

int disconnectThroughBroker(ServerConnection* connection) {
    Implementation* implementation = connection ? connection->implementation() : nullptr;
    if (implementation == nullptr)
        return -1;
    // From here on -1 means that nobody could be asked, while 0 at the end means that the servers
    // were asked, or that the list was empty.
    BrokerImplem found = implementationAtBroker(implementation->id);
    if (found.isNil())
        return -1;
    const ORB_Sequence<OBID> ids = found->servers();
    for (int i = 0; i < ids.count; ++i) {
        BrokerImplemServer server(ids.at(i));
        // An identifier that gives no handle is passed over, so one lost server does not end the
        // search.
        if (server.isNil())
            continue;
        // findMe picks the server, so the default OBID suffices for the disconnect. With three
        // servers and a match at the second, the third is not asked.
        if (!server->findMe().isNil())
            return server->disconnect(OBID());
    }
    return 0;
}

void reportCommandLineThroughBroker(const OBID& target) {
    // The target carries its implementation's id in user1.
    BrokerImplem found = implementationAtBroker(target.user1);
    if (found.isNil())
        return;
    const ORB_Sequence<OBID> ids = found->servers();
    for (int i = 0; i < ids.count; ++i) {
        BrokerImplemServer server(ids.at(i));
        if (server.isNil())
            continue;
        ORBClient client = server->findMe();
        if (!client.isNil()) {
            // Set on the client object that the server itself answered, so the text reaches that
            // server's record of this process.
            client->setCommandLine(commandLineText(orbArgumentCount(), orbArguments()));
            return;
        }
    }
}

int objectHostFromNameServer(const OBID& object, String& hostname) {
    ORB_admin* admin = ORB_admin::current();
    NameServer nameServer = admin != nullptr ? admin->nameServer() : NameServer();
    // On this path hostname is left as the caller passed it.
    if (nameServer.isNil())
        return -1;
    return nameServer->getObjectHost(object, hostname);
}
