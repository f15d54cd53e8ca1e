// The implementation base: the broker's description, the call time-out from
// the configuration, and the connection operations that the implementation
// kinds provide.
#include "orb/Implementation.h"

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"

Implementation::Implementation(const ImpDescriptor& d)
    : id(d.id), name(d.name), policy(d.policy), linger(d.linger), report(d.report),
      maxInstances(d.maxInstances),
      maxClients(d.maxClients), probeControl{d.probeControl[0], d.probeControl[1]},
      probeMaxDelay(d.probeMaxDelay), probeTimeout(d.probeTimeout), flags(d.flags), host_(d.host),
      protocol_(d.protocol) {}

Implementation::~Implementation() = default;

long Implementation::timeoutMilliseconds() const {
    const K5Var* var = globalEnvironment().findForTool("K5_orb_timeout", host());
    long ms = var ? var->intValue() : 0;
    return ms == 0 ? 60000 : ms;
}

void Implementation::proxyImaged(ORB_proxy*) {}

void Implementation::connectionClosed(ServerConnection*) {}

ServerConnection* Implementation::getConnection(const OBID&, int, const String&) {
    return nullptr;
}
