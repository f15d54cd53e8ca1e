// Implementation: the client's object for one server implementation, the
// program that serves a class of objects. Every object names its
// implementation in the first user word of its identifier.
//
// It keeps what the broker said about the implementation and makes and caches
// the connections to its servers; the implementation kinds (one connection
// for all objects, one per object, one per broker host) derive from it. The
// broker administration owns the implementations it knows.
#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "orb/ImpDescriptor.h"
#include "orb/OBID.h"

class ORB_proxy;
class ServerConnection;

class Implementation {
public:
    explicit Implementation(const ImpDescriptor& descriptor);
    Implementation(const Implementation&) = delete;
    Implementation& operator=(const Implementation&) = delete;
    virtual ~Implementation();

    // The call time-out in milliseconds: "K5_orb_timeout" for the host as tool
    // name, then the plain variable; 60000 when unset or 0.
    long timeoutMilliseconds() const;

    virtual const String& host() const { return host_; }
    virtual const String& protocol() const { return protocol_; }
    // The remote view: the implementation itself.
    virtual Implementation* remoteView() { return this; }
    // The in-process view: none for every implementation kind of this
    // program. Object references carry packed images only when there is one.
    virtual Implementation* localView() { return nullptr; }
    // A proxy of this implementation packed or unpacked its image.
    virtual void proxyImaged(ORB_proxy* proxy);
    // A connection of this implementation is being deleted.
    virtual void connectionClosed(ServerConnection* connection);
    // The connection for a request on an object (an empty host means the
    // implementation's own), or none.
    virtual ServerConnection* getConnection(const OBID& id, int methodIndex, const String& host);

    uint32_t id;
    String name;
    uint16_t policy;
    int32_t linger;
    int32_t report;
    int32_t maxInstances;
    int32_t maxClients;
    int32_t probeControl[2];
    int32_t probeMaxDelay;
    int32_t probeTimeout;
    uint16_t flags;
    OBID obid;
    // Raised while the switch subscribers are told of a new connection of
    // this implementation; stream connections do not probe meanwhile, so the
    // subscribers may make calls from inside the notification.
    int switchDepth = 0;

protected:
    String host_;
    String protocol_;
};
