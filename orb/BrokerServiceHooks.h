// BrokerServiceHooks: what the connections ask of the broker services: taking
// a stale registration off a server, telling a server this process's command
// line after the first exchange, and the host of an unshared object. The
// connections reach them through replaceable handlers (ServerConnection.h,
// ObjectImplementation.h), whose defaults these are.
#pragma once

#include "foundation/String.h"

class OBID;
class ServerConnection;

// Finds, through the broker's administration proxy, the implementation of the
// connection and the first of its servers at which this process is a client,
// and disconnects there: the server's answer; 0 when no server knows this
// process; -1 without broker, administration proxy or implementation.
int disconnectThroughBroker(ServerConnection* connection);

// Tells the first server of the target's implementation at which this process
// is a client its command line (the words orbOpen saved). A nil answer at any
// step ends the notice; failed calls leave their messages.
void reportCommandLineThroughBroker(const OBID& target);

// The name server's "getObjectHost": its answer, and the host in hostname.
int objectHostFromNameServer(const OBID& object, String& hostname);
