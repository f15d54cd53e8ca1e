// Implementation: the client's object for one server implementation, the
// program that serves a class of objects. Every object names its
// implementation in the first user word of its identifier.
//
// It records what the broker said about the implementation (its
// ImpDescriptor), lets the configuration override those values, and by its
// policy chooses how connections to its servers are kept: the kinds
// SharedImplementation, ObjectImplementation and BrokerImplementation derive
// (through RemoteImp) from it. Every change of a setting is also recorded in
// the process configuration, where the next implementation of the same name
// finds it. The broker administration owns the implementations it knows.
#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "orb/ImpDescriptor.h"
#include "orb/OBID.h"
#include "orb/ORB_Parameters.h"
#include "orb/TimeInterval.h"

class ORB_proxy;
class RemoteImp;
class ServerConnection;

class Implementation {
public:
    // The longest call time-out in milliseconds (about 24 days).
    static constexpr long largestTimeout = 2147483647;

    explicit Implementation(const ImpDescriptor& descriptor);
    Implementation(const Implementation&) = delete;
    Implementation& operator=(const Implementation&) = delete;
    virtual ~Implementation();

    // ORB_Parameters::get and ORB_Parameters::set.
    virtual String getParameter(const String& name);
    virtual int setParameter(const String& name, const String& value);
    // Records seconds * 1000 + microseconds / 1000 in "K5_orb_timeout" for
    // the host and returns the time-out that held before.
    virtual TimeInterval setTimeout(const TimeInterval& timeout);
    // Each stores its value and records it ("%ld", or "%d %d" with both
    // probe-control values) in its variable for the implementation's name,
    // with access kind PW: 0, or WARNING 10100 (the variable) and -1 when the
    // configuration refuses.
    virtual int setLinger(long value);
    virtual int setReport(long value);
    virtual int setMaxInstances(int value);
    virtual int setMaxClients(int value);
    virtual int setProbeControlFirst(int value);
    virtual int setProbeControlSecond(int value);
    virtual int setProbeMaxDelay(long value);
    virtual int setProbeTimeout(long value);

    // The operations of the remote kinds (RemoteImp). The defaults serve an
    // implementation without connections of its own (the tests' in-process
    // servers): a plain change of host or protocol, no connections.
    virtual const String& host() const { return host_; }
    virtual int setHost(const String& host);
    virtual const String& protocol() const { return protocol_; }
    virtual int setProtocol(const String& protocol);
    // The remote view: the implementation itself for every remote kind.
    virtual RemoteImp* remoteView() { return nullptr; }
    // The in-process view: none for every implementation kind of this
    // program, so object references never carry images the client packed.
    virtual Implementation* localView() { return nullptr; }
    // A proxy of this implementation packed or unpacked its image.
    virtual void proxyImaged(ORB_proxy* /*proxy*/) {}
    // A connection of this implementation is being deleted.
    virtual void connectionClosed(ServerConnection* /*connection*/) {}
    // The cached connection for a request on an object (an empty host means
    // the implementation's own), or none.
    virtual ServerConnection* getConnection(const OBID& /*id*/, int /*methodIndex*/, const String& /*host*/) {
        return nullptr;
    }
    // A new connection for a request, or none.
    virtual ServerConnection* connect(const OBID& /*id*/, int /*methodIndex*/, const String& /*host*/) {
        return nullptr;
    }

    // The call time-out: "K5_orb_timeout" for the host as tool name, then the
    // plain variable, in milliseconds; unset, empty or 0 is 60 seconds. Read
    // at every use, so that a changed setting applies to the next wait. Any
    // other text that is not a whole number from 1 to largestTimeout is
    // refused with WARNING 120077, printed once until the setting changes,
    // and 60 seconds are used.
    TimeInterval timeout() const;
    long timeoutMilliseconds() const;

    // Calls the eight setters with the descriptor's values: -1 when new
    // messages arose meanwhile, else 0.
    int applySettings(const ImpDescriptor& descriptor);

    implemId_t id;
    String name;
    uint16_t policy;
    int32_t linger;
    int32_t report;
    int32_t maxInstances;
    int32_t maxClients;
    int32_t probeControl[2];
    int32_t probeMaxDelay;
    // Seconds: the stream transport's idle probe.
    int32_t probeTimeout;
    uint16_t flags;
    OBID obid;
    ORB_Parameters parameters;
    // Raised while the switch subscribers are told of a new connection of
    // this implementation; stream connections do not probe meanwhile, so the
    // subscribers may make calls from inside the notification.
    int switchDepth = 0;

protected:
    // Stores text in the variable for tool with access kind PW: 0, or
    // WARNING 10100 (the variable's name) and -1 when refused.
    static int record(const char* variable, const String& tool, const String& text);

    String host_;
    String protocol_;

private:
    int recordNumber(const char* variable, long value);
    int recordProbeControl();
};
