// Remote implementations: configuration overrides, host and protocol, and
// connecting.
#include "orb/RemoteImp.h"

#include <cstdio>

#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageMark.h"
#include "orb/AddrBook.h"
#include "orb/AddrDescriptor.h"
#include "orb/INET_Addr.h"
#include "orb/ORB_admin.h"
#include "orb/tcp_ServerConnection.h"
#include "orb/udp_ServerConnection.h"

namespace {

// Reads the settings of a network implementation from the configuration under its name, writes
// changed hosts and protocols back, and opens connections. To connect, it settles protocol and
// host, finds the address either from the broker's port or by asking the broker, and then makes
// the connection class that the protocol names. Each step that fails ends the attempt with null.
const K5Var* overrideFor(const char* variable, const String& name) {
    return globalEnvironment().findForTool(variable, name);
}

// A numeric override: the decimal number at the start of the value.
void readNumber(const char* variable, const String& name, int32_t& field) {
    // Without an override the field keeps the value that the base constructor left in it.
    if (const K5Var* var = overrideFor(variable, name))
        field = static_cast<int32_t>(var->intValue());
}

} // namespace

RemoteImp::RemoteImp(const ImpDescriptor& descriptor) : Implementation(descriptor) {
    if (const K5Var* var = overrideFor("K5_protocol", name))
        protocol_ = var->value;
    if (!(descriptor.flags & ImpDescriptor::hostFixed))
        if (const K5Var* var = overrideFor("K5_imphost", name))
            host_ = var->value;
    readNumber("K5_orb_linger", name, linger);
    readNumber("K5_orb_report", name, report);
    readNumber("K5_orb_maxinstances", name, maxInstances);
    readNumber("K5_orb_maxclients", name, maxClients);
    if (const K5Var* var = overrideFor("K5_probe_control", name)) {
        int first = 0, second = 0;
        // Two numbers are taken as they stand. A single one is halved in whole numbers and the
        // second value is twice that half: "7" gives 3 and 6, not 7. Text without a leading number
        // changes nothing.
        int read = std::sscanf(var->value.chars(), "%d %d", &first, &second);
        if (read == 2) {
            probeControl[0] = first;
            probeControl[1] = second;
        } else if (read == 1) {
            probeControl[0] = first / 2;
            probeControl[1] = (first / 2) * 2;
        }
    }
    readNumber("K5_probe_maxdelay", name, probeMaxDelay);
    readNumber("K5_probe_timeout", name, probeTimeout);
}

int RemoteImp::setHost(const String& host) {
    // Tested before the fixed-host flag, so that setting the host it already has gives no warning.
    if (host == host_)
        return 0;
    if (flags & ImpDescriptor::hostFixed) {
        currentExceptionHandler().add(WARNING, 120016);
        return 0;
    }
    // The member changes before the value is recorded, so the new host is in force here even when
    // the configuration refuses it.
    host_ = host;
    record("K5_imphost", name, host);
    return 0;
}

int RemoteImp::setProtocol(const String& protocol) {
    if (protocol == protocol_)
        return 0;
    protocol_ = protocol;
    record("K5_protocol", name, protocol);
    return 0;
}

ServerConnection* RemoteImp::connect(const OBID& target, int methodIndex, const String& host) {
    ExceptionHandler& handler = currentExceptionHandler();
    // Taken before the first step that can post a message, so that the test at the end sees the
    // errors of this attempt and not older ones.
    const MessageMark mark;
    String proto = protocol();
    String where = host.length() > 0 ? host : this->host();
    INET_Addr brokerAddress;
    AddrDescriptor descriptor;
    // Points to one of the two locals above. They are declared outside the branches because the
    // address is still read when the connection is made.
    const Addr* address = &brokerAddress;
    // The broker cannot be asked for its own address before it is reached, so its port is looked
    // up instead.
    if (OBID::compare(target, ORB_admin::brokerId()) == 0) {
        int port = lookupBrokerPort(where, proto);
        if (port < 0)
            return nullptr;
        if (brokerAddress.set(static_cast<unsigned short>(port), where.chars()) != 0) {
            handler.add(systemErrorMessage());
            handler.add(ERROR, 120042) << where << port;
            return nullptr;
        }
    } else {
        if (ORB_admin::instance().getAddrFor(where, target, methodIndex, proto, descriptor) < 0) {
            handler.add(ERROR, 120033);
            return nullptr;
        }
        address = &descriptor.inetAddr();
    }
    ServerConnection* connection = nullptr;
    if (proto == "tcp")
        connection = new tcp_ServerConnection(this, *address, 2, 0, target);
    else if (proto == "udp")
        connection = new udp_ServerConnection(this, *address, 2, 0);
    else
        return nullptr;
    // The constructors return an object even when opening failed, and the errors posted since the
    // mark are what tells. The object has no other owner yet, so it is deleted here.
    if (mark.anyErrorSince()) {
        delete connection;
        return nullptr;
    }
    return connection;
}
