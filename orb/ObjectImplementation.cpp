// One connection per object.
#include "orb/ObjectImplementation.h"

#include "orb/BrokerServiceHooks.h"
#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"
#include "orb/ServerConnection.h"

// Pairs identifiers with connections in one list. getConnection fills it on demand,
// connectionClosed drops the pairs of a connection that ends, and proxyImaged uses it to find who
// watches a proxy. The destructor raises beingDestroyed_ first, so a close reported meanwhile
// leaves the list alone.
ObjectImplementation::~ObjectImplementation() {
    beingDestroyed_ = true;
    while (ObjServAssoc* a = associations_.first()) {
        associations_.remove(a);
        delete a->connection;
        delete a;
    }
}

ObjServAssoc* ObjectImplementation::associationOf(const OBID& id) const {
    SListIter<ObjServAssoc> it(associations_);
    while (ObjServAssoc* a = it.next())
        if (OBID::compare(a->id, id) == 0)
            return a;
    return nullptr;
}

ServerConnection* ObjectImplementation::getConnection(const OBID& id, int methodIndex,
                                                      const String&) {
    ObjServAssoc* a = associationOf(id);
    if (a != nullptr && a->connection != nullptr)
        return a->connection;
    // An association left without a connection by an earlier failure is reused, so the identifier
    // is listed once and its host is asked for again.
    if (a == nullptr) {
        a = new ObjServAssoc(id);
        associations_.append(a);
    }
    String hostname;
    if (objectHostFromNameServer(id, hostname) < 0)
        return nullptr;
    ServerConnection* connection = connect(id, methodIndex, hostname);
    // The connection may have closed again while it was made; the
    // association is looked up anew.
    if (ObjServAssoc* now = associationOf(id))
        now->connection = connection;
    return connection;
}

void ObjectImplementation::connectionClosed(ServerConnection* connection) {
    if (beingDestroyed_)
        return;
    SListIter<ObjServAssoc> it(associations_);
    while (ObjServAssoc* a = it.next()) {
        if (a->connection == connection) {
            // Removal goes through the iterator because the walk continues after a match, to reach
            // further associations of this connection.
            associations_.removeAt(it);
            delete a;
        }
    }
}

void ObjectImplementation::proxyImaged(ORB_proxy* proxy) {
    if (ObjServAssoc* a = associationOf(proxy->obid()))
        if (a->connection != nullptr)
            a->connection->watch(ORB_object(proxy));
}
