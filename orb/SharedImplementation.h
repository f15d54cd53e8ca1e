// SharedImplementation: the implementation kind of the policies "shared" and
// "external": one connection for all its objects, made on the first request
// and made again on a later request after it was lost.
#pragma once

#include "orb/RemoteImp.h"

class SharedImplementation : public RemoteImp {
public:
    explicit SharedImplementation(const ImpDescriptor& descriptor) : RemoteImp(descriptor) {}
    // Deletes the kept connection.
    ~SharedImplementation() override;

    // The kept connection, or a new one (RemoteImp::connect with the empty
    // host), kept also when it is none, so that the next request tries again.
    ServerConnection* getConnection(const OBID& id, int methodIndex, const String& host) override;
    // Forgets the kept connection when it is the one closing.
    void connectionClosed(ServerConnection* connection) override;
    // The kept connection watches the proxy, to learn of its release.
    void proxyImaged(ORB_proxy* proxy) override;

    ServerConnection* connection() const { return connection_; }

private:
    ServerConnection* connection_ = nullptr;
};
