// RemoteImp: an implementation reached over the network: the host and
// protocol by which it is reached, read together with its settings from the
// configuration, and the making of connections to it.
//
// A connection goes to the broker's well-known port when the target is the
// broker itself, and otherwise to the address that the broker hands out for
// the target object. How the connections are kept is the business of the
// kinds that derive from it.
#pragma once

#include "orb/Implementation.h"

class RemoteImp : public Implementation {
public:
    // The Implementation part from the descriptor, then the configuration
    // overrides, each looked up for the implementation's name as tool name:
    // "K5_protocol", "K5_imphost" (unless the host is fixed),
    // "K5_orb_linger", "K5_orb_report", "K5_orb_maxinstances",
    // "K5_orb_maxclients", "K5_probe_control", "K5_probe_maxdelay",
    // "K5_probe_timeout".
    explicit RemoteImp(const ImpDescriptor& descriptor);

    // The same host: nothing. A fixed host: WARNING 120016 and nothing else.
    // Otherwise the host changes and is stored as "K5_imphost" for the name
    // (WARNING 10100 when the configuration refuses). Always 0.
    int setHost(const String& host) override;
    // As setHost with "K5_protocol", without the fixed-host rule.
    int setProtocol(const String& protocol) override;
    RemoteImp* remoteView() override { return this; }

    // The connection caches of the kinds.
    void proxyImaged(ORB_proxy* proxy) override = 0;
    void connectionClosed(ServerConnection* connection) override = 0;
    ServerConnection* getConnection(const OBID& id, int methodIndex,
                                    const String& host) override = 0;

    // A new connection: to the broker's port for the broker's identifier,
    // else to the address the broker gives for the target; "tcp" and "udp"
    // connect, any other protocol gives none without a message. A connection
    // that said why it failed to open is deleted; none is answered.
    ServerConnection* connect(const OBID& id, int methodIndex, const String& host) override;
};
