// Server definitions of the name server and their wire form.
#include "orb/ServerRecord.h"

#include "orb/ORB_streamOperators.h"

// Keeps a server definition's number and version in step with their combined id, and streams the
// record in one fixed field order. The constructor joins the two halves and setFullId splits them
// again. The two stream operators must list the same fields in the same order.
ServerRecord::ServerRecord(const String& name, uint16_t id, uint16_t version, Policy policy,
                           const String& protocol, const String& executable,
                           const String& commandLine, const String& host, int32_t lifeTime)
    : name(name), id(id), version(version), fullId(static_cast<implemId_t>(id) << 16 | version),
      policy(policy), protocol(protocol), executable(executable), commandLine(commandLine),
      host(host), lifeTime(lifeTime) {
    // The qualifier is needed because the parameter host, which is const, hides the member.
    this->host.toLower();
}

void ServerRecord::setFullId(implemId_t full) {
    fullId = full;
    // For example, 0x00030002 gives number 3 and version 2.
    id = static_cast<uint16_t>(full >> 16);
    version = static_cast<uint16_t>(full & 0xFFFF);
}

ORB_ostream& operator<<(ORB_ostream& s, const ServerRecord& r) {
    s << r.name << r.id << r.version << r.fullId << r.policy << r.protocol << r.executable
      << r.commandLine << r.host << r.lifeTime;
    return s;
}

ORB_istream& operator>>(ORB_istream& s, ServerRecord& r) {
    // The three numbers are taken as sent: fullId is not recomputed from id and version.
    s >> r.name >> r.id >> r.version >> r.fullId >> r.policy >> r.protocol >> r.executable >>
        r.commandLine >> r.host >> r.lifeTime;
    r.host.toLower();
    return s;
}
