// ObjectImplementation: the implementation kind of the policy "unshared": one
// connection per object, made on the host that the name server says the
// object lives on.
#pragma once

#include "foundation/SList.h"
#include "orb/RemoteImp.h"

// One object and the connection that serves it (none until one is made).
struct ObjServAssoc {
    explicit ObjServAssoc(const OBID& id) : id(id) {}

    OBID id;
    ServerConnection* connection = nullptr;
};

class ObjectImplementation : public RemoteImp {
public:
    explicit ObjectImplementation(const ImpDescriptor& descriptor) : RemoteImp(descriptor) {}
    // Deletes every association and its connection.
    ~ObjectImplementation() override;

    // The association of the identifier answers its connection; without one
    // the name server is asked for the object's host and RemoteImp::connect
    // makes the connection there (a negative answer leaves the association
    // without connection). The host argument is not used.
    ServerConnection* getConnection(const OBID& id, int methodIndex, const String& host) override;
    // Removes every association of the closing connection.
    void connectionClosed(ServerConnection* connection) override;
    // The proxy's connection, if it has one, watches it.
    void proxyImaged(ORB_proxy* proxy) override;

    const SList<ObjServAssoc>& associations() const { return associations_; }

private:
    ObjServAssoc* associationOf(const OBID& id) const;

    SList<ObjServAssoc> associations_;
    bool beingDestroyed_ = false;
};
