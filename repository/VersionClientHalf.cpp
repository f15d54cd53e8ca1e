// The step a client half of a version takes, from the version's status.
#include "repository/VersionClientHalf.h"

#include "foundation/MessageMark.h"

bool imageLoaded(ORB_proxy& object) {
    const MessageMark before;
    object.guardAccess();
    return object.state() == ORB_proxy::loaded && !before.anyErrorSince();
}

ClientHalfStep clientHalfStep(Version_proxy& version) {
    if (!imageLoaded(version))
        return ClientHalfStep::none;
    return version.status == Version::working ? ClientHalfStep::local : ClientHalfStep::remote;
}
