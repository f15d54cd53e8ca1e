// The client halves of a phase version. Before the remote half of a copy,
// freeze, derive, select or deselect of a working phase version the client
// must freeze the working external files of the system versions concerned,
// which needs the client context; until that exists such a call refuses what
// the remote half would refuse, reports that the files could not be frozen
// and fails, sending nothing beyond the image requests that the status and
// the message need. A version that is not working has no local work: its
// remote half goes out at once.
#include "repository/ConfigVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/SystemVersion.h"
#include "repository/VersionClientHalf.h"

int PhaseVersion_proxy::copy(const PhaseVersion& other) {
    return clientHalf(
        *this, -1, [&] { return copyStub(other); },
        [&] {
            if (!refusedAsNil(other, "other"))
                postNotFrozen(112132, other, text);
        });
}

int PhaseVersion_proxy::freeze(const String& comments) {
    return clientHalf(
        *this, -1, [&] { return freezeStub(comments); },
        [&] { currentExceptionHandler().add(ERROR, 112145) << text; });
}

SystemVersion PhaseVersion_proxy::derive(const SystemVersion& version,
                                         const ConfigVersion& configVersion) {
    return clientHalf(
        *this, SystemVersion(), [&] { return deriveStub(version, configVersion); },
        [&] {
            if (!refusedAsNil(version, "version") && !refusedAsNil(configVersion, "configVersion"))
                postNotFrozen(112137, version, text);
        });
}

SystemVersion PhaseVersion_proxy::copy(const SystemVersion& version,
                                       const ConfigVersion& configVersion) {
    return clientHalf(
        *this, SystemVersion(), [&] { return copyStub(version, configVersion); },
        [&] {
            if (!refusedAsNil(version, "version") && !refusedAsNil(configVersion, "configVersion"))
                postNotFrozen(112132, version, text);
        });
}

int PhaseVersion_proxy::select(const SystemVersion& version, LinkObject::LinkStatus status) {
    return clientHalf(
        *this, -1, [&] { return selectStub(version, status); },
        [&] {
            if (!refusedAsNil(version, "version"))
                postNotFrozen(112163, version, text);
        });
}

int PhaseVersion_proxy::deselect(const SystemVersion& version) {
    return clientHalf(
        *this, -1, [&] { return deselectStub(version); },
        [&] {
            if (!refusedAsNil(version, "version"))
                postNotFrozen(112139, version, text);
        });
}

int PhaseVersion_proxy::remove(const SystemVersion& version) {
    // A removal has no local work, whatever the status.
    return removeStub(version);
}
