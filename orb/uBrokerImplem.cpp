// The hand-written operation of implementations: which of its running servers
// a client is attached to.
#include "orb/BrokerImplem.h"
#include "orb/BrokerImplemServer.h"
#include "orb/ORBClient.h"

// A failed call gives no servers or a nil client, so the walk simply goes on;
// the messages stay for the caller. The client's process id and host are
// asked anew for every server, as the server may run elsewhere by then.
BrokerImplemServer BrokerImplem_proxy::findServer(const ORBClient& client) {
    const ORB_Sequence<OBID> ids = servers();
    for (int i = 0; i < ids.count; ++i) {
        BrokerImplemServer server(ids.at(i));
        if (server.isNil())
            continue;
        ORBClient found;
        if (client.isNil()) {
            found = server->findMe();
        } else {
            const int pid = client->pid();
            const String hostname = client->host();
            found = server->findClient(hostname, pid);
        }
        if (!found.isNil())
            return server;
    }
    return BrokerImplemServer();
}
