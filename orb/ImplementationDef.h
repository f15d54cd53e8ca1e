// ImplementationDef: an implementation named by its id, through which code
// reads and changes what the broker administration knows of it. Every
// accessor finds the implementation anew (ORB_admin::implementation), so a
// definition stays valid when the implementation is replaced.
#pragma once

#include <optional>

#include "foundation/String.h"
#include "orb/BrokerTypes.h"

class Implementation;

class ImplementationDef {
public:
    // The protocol argument that leaves the protocol as it is.
    static const String defaultProtocol;

    explicit ImplementationDef(implemId_t id) : id_(id) {}

    // The definition of an id the administration finds; with a protocol
    // other than defaultProtocol the implementation's protocol is set first,
    // and a refusal gives none.
    static std::optional<ImplementationDef> lookup(implemId_t id,
                                                   const String& protocol = defaultProtocol);
    // Through ORB_admin::implementationNamed; none when a version other than
    // 0 is given and differs from the found one's.
    static std::optional<ImplementationDef> named(const String& name, uint16_t version = 0);
    // lookup of (number << 16) | version.
    static std::optional<ImplementationDef> byNumber(uint16_t number, uint16_t version);

    implemId_t id() const { return id_; }

    // The empty text or -1 when the implementation is unknown.
    String name() const;
    String host() const;
    String protocol() const;
    long linger() const;
    long report() const;
    int maxInstances() const;
    int maxClients() const;

    // The implementation's answer, or -1 when it is unknown.
    int setHost(const String& host);
    int setProtocol(const String& protocol);
    // 0, or -1 when the implementation is unknown.
    int setLinger(long value);
    int setReport(long value);
    int setMaxInstances(int value);
    int setMaxClients(int value);

private:
    Implementation* implementation() const;

    implemId_t id_;
};
