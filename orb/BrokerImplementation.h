// BrokerImplementation: the implementation kind of the broker: one connection
// per broker host, the local broker's under the empty host. A host whose
// connection failed keeps its failure: later requests for it find no
// connection without a new attempt.
#pragma once

#include "foundation/Dictionary.h"
#include "orb/RemoteImp.h"

struct BrokerConnection {
    BrokerConnection(const String& host) : host(host) {}

    String host;
    // Owned; may be none.
    ServerConnection* connection = nullptr;
};

class BrokerImplementation : public RemoteImp {
public:
    explicit BrokerImplementation(const ImpDescriptor& descriptor);
    // Deletes the connection of every entry, then the entries.
    ~BrokerImplementation() override;

    // The entry of the host answers its connection; without an entry one is
    // made first and RemoteImp::connect's result stored in it, none included.
    ServerConnection* getConnection(const OBID& id, int methodIndex, const String& host) override;
    // Removes and deletes the first entry of that connection, unless the
    // implementation is being destroyed.
    void connectionClosed(ServerConnection* connection) override;
    // Proxies of broker objects are not watched.
    void proxyImaged(ORB_proxy*) override {}

    const Dictionary<String, BrokerConnection>& connections() const { return connections_; }

private:
    Dictionary<String, BrokerConnection> connections_;
    bool beingDestroyed_ = false;
};
