// The implementation descriptor and its wire form.
#include "orb/ImpDescriptor.h"

#include "orb/ORB_streamOperators.h"

// Carries a descriptor over a stream as bare field values, with no names or tags between them. The
// two operators therefore form a pair: a field added, removed or retyped in one needs the same
// change in the other, or the fields after it are read from the wrong place.
ImpDescriptor::ImpDescriptor(implemId_t id, const String& name, const String& host,
                             const String& protocol, uint16_t policy, int32_t linger,
                             int32_t report, int32_t maxInstances, int32_t maxClients,
                             int32_t probeControlFirst, int32_t probeControlSecond,
                             int32_t probeMaxDelay, int32_t probeTimeout, uint16_t flags)
    : id(id), name(name), host(host), protocol(protocol), policy(policy), linger(linger),
      report(report), maxInstances(maxInstances),
      maxClients(maxClients), probeControl{probeControlFirst, probeControlSecond},
      probeMaxDelay(probeMaxDelay), probeTimeout(probeTimeout), flags(flags) {}

ORB_ostream& operator<<(ORB_ostream& s, const ImpDescriptor& d) {
    s << d.id << d.name << d.host << d.protocol << d.policy << d.linger << d.report
      << d.maxInstances << d.maxClients << d.probeControl[0] << d.probeControl[1] << d.probeMaxDelay
      << d.probeTimeout << d.flags;
    return s;
}

ORB_istream& operator>>(ORB_istream& s, ImpDescriptor& d) {
    // The values go straight into d, so a read that fails midway leaves new values before the
    // failing field and old ones after it.
    s >> d.id >> d.name >> d.host >> d.protocol >> d.policy >> d.linger >> d.report >>
        d.maxInstances >> d.maxClients >> d.probeControl[0] >> d.probeControl[1] >>
        d.probeMaxDelay >> d.probeTimeout >> d.flags;
    return s;
}
