// The step a client half of a version takes, from the version's status.
#include "repository/VersionClientHalf.h"

bool imageLoaded(ORB_proxy& object) {
    ExceptionHandler& handler = currentExceptionHandler();
    const int before = handler.count();
    object.guardAccess();
    return object.state() == ORB_proxy::loaded && !handler.hasErrorSince(before);
}

ClientHalfStep clientHalfStep(Version_proxy& version) {
    if (!imageLoaded(version))
        return ClientHalfStep::none;
    return version.status == Version::working ? ClientHalfStep::local : ClientHalfStep::remote;
}
