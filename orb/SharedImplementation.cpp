// One connection for all objects of an implementation.
#include "orb/SharedImplementation.h"

#include "orb/ORB_object.h"
#include "orb/ServerConnection.h"

// Keeps one lazily made connection: getConnection fills the member, connectionClosed empties it
// and proxyImaged uses it only if present. The destructor empties the member before the delete, so
// a connectionClosed call made during it finds nothing to match.
SharedImplementation::~SharedImplementation() {
    ServerConnection* connection = connection_;
    connection_ = nullptr;
    delete connection;
}

ServerConnection* SharedImplementation::getConnection(const OBID& id, int methodIndex,
                                                      const String&) {
    if (connection_ == nullptr)
        connection_ = connect(id, methodIndex, String());
    return connection_;
}

void SharedImplementation::connectionClosed(ServerConnection* connection) {
    // A late close of an earlier connection must not drop its replacement.
    if (connection == connection_)
        connection_ = nullptr;
}

void SharedImplementation::proxyImaged(ORB_proxy* proxy) {
    if (connection_ != nullptr)
        connection_->watch(ORB_object(proxy));
}
