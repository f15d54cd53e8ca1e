// One broker connection per host.
#include "orb/BrokerImplementation.h"

#include "orb/ServerConnection.h"

namespace {
// Keeps broker connections in a dictionary keyed by host, hashed on the host's text. getConnection
// adds entries, connectionClosed takes them out, and the destructor deletes what is left.
int32_t hashHost(const String& host) {
    return hashString(host);
}
} // namespace

BrokerImplementation::BrokerImplementation(const ImpDescriptor& descriptor)
    : RemoteImp(descriptor), connections_(hashHost, 2) {}

BrokerImplementation::~BrokerImplementation() {
    // Set before the deletes: a connectionClosed arriving during them would otherwise remove
    // entries from the dictionary being walked.
    beingDestroyed_ = true;
    DictIter<String, BrokerConnection> it(connections_);
    for (auto* entry = it.first(); entry != nullptr; entry = it.next()) {
        delete entry->value->connection;
        entry->value->connection = nullptr;
    }
    connections_.clear(2);
}

ServerConnection* BrokerImplementation::getConnection(const OBID& id, int methodIndex,
                                                      const String& host) {
    if (BrokerConnection* known = connections_.find(host))
        return known->connection;
    auto* entry = new BrokerConnection(host);
    // Stored before connect runs, so a nested request for this host finds the entry, with no
    // connection yet, and starts no second attempt.
    connections_.put(host, entry);
    entry->connection = connect(id, methodIndex, host);
    return entry->connection;
}

void BrokerImplementation::connectionClosed(ServerConnection* connection) {
    if (beingDestroyed_)
        return;
    DictIter<String, BrokerConnection> it(connections_);
    for (auto* entry = it.first(); entry != nullptr; entry = it.next()) {
        if (entry->value->connection == connection) {
            // Copied, because remove deletes the entry that holds the host.
            String host = entry->value->host;
            connections_.remove(host, 2);
            return;
        }
    }
}
