// The step a client half of a version takes, from the version's status.
#include "repository/VersionClientHalf.h"

ClientHalfStep clientHalfStep(Version_proxy& version) {
    ExceptionHandler& handler = currentExceptionHandler();
    const int before = handler.count();
    version.guardAccess();
    if (version.state() != ORB_proxy::loaded)
        return ClientHalfStep::none;
    for (int i = before; i < handler.count(); ++i)
        if (handler[i]->severity() >= ERROR)
            return ClientHalfStep::none;
    return version.status == Version::working ? ClientHalfStep::local : ClientHalfStep::remote;
}
