// The client halves of a configuration version. Before the remote half of a
// derive, copy, freeze, select or deselect of a working configuration version
// the client must freeze the working external files of the phase versions
// concerned, which needs the client context; until that exists such a call
// refuses what the remote half would refuse, reports that the files could not
// be frozen and fails, sending nothing beyond the image requests that the
// status and the message need. A version that is not working has no local
// work: its remote half goes out at once.
#include "repository/ConfigVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/VersionClientHalf.h"

ConfigVersion ConfigVersion_proxy::derive() {
    return clientHalf(
        *this, ConfigVersion(), [&] { return deriveStub(); },
        [&] { currentExceptionHandler().add(ERROR, 112138) << text; });
}

int ConfigVersion_proxy::copy(const ConfigVersion& other) {
    return clientHalf(
        *this, -1, [&] { return copyStub(other); },
        [&] {
            if (!refusedAsNil(other, "other"))
                postNotFrozen(112132, other, text);
        });
}

int ConfigVersion_proxy::freeze(const String& comments) {
    return clientHalf(
        *this, -1, [&] { return freezeStub(comments); },
        [&] { currentExceptionHandler().add(ERROR, 112145) << text; });
}

PhaseVersion ConfigVersion_proxy::derive(const PhaseVersion& version) {
    return clientHalf(
        *this, PhaseVersion(), [&] { return deriveStub(version); },
        [&] {
            if (!refusedAsNil(version, "version"))
                postNotFrozen(112137, version, text);
        });
}

int ConfigVersion_proxy::select(const PhaseVersion& version, LinkObject::LinkStatus status) {
    return clientHalf(
        *this, -1, [&] { return selectStub(version, status); },
        [&] {
            if (!refusedAsNil(version, "version"))
                postNotFrozen(112163, version, text);
        });
}

int ConfigVersion_proxy::deselect(const PhaseVersion& version) {
    return clientHalf(
        *this, -1, [&] { return deselectStub(version); },
        [&] {
            if (!refusedAsNil(version, "version"))
                postNotFrozen(112139, version, text);
        });
}

int ConfigVersion_proxy::remove(const PhaseVersion& version) {
    // A removal has no local work, whatever the status.
    return removeStub(version);
}
