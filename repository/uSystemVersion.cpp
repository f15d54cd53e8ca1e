// The client halves of a system version. Before the remote half of a copy
// or freeze of a working system version, and of a change to an external file
// version in it, the client must bring the local external files in line,
// which needs the client context; until that exists such a call refuses what
// it would refuse, reports the failure and fails, sending nothing beyond the
// image requests that its decision needs. Without local work the remote half
// goes out at once.
#include "repository/ConfigVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/Project.h"
#include "repository/SystemVersion.h"
#include "repository/VersionClientHalf.h"

namespace {

// How a half of a file-version change goes on: at once when the file is not
// external or, when the status counts, this version is not working; local
// work otherwise; none when an image it decides by could not be had.
ClientHalfStep fileVersionStep(SystemVersion_proxy& self, const FileVersion& version,
                               bool statusCounts) {
    ClientHalfStep byStatus = ClientHalfStep::local;
    if (statusCounts && (byStatus = clientHalfStep(self)) == ClientHalfStep::none)
        return ClientHalfStep::none;
    FileVersion_proxy& fileVersion = *version.proxy();
    if (!imageLoaded(fileVersion))
        return ClientHalfStep::none;
    const File file = fileVersion.file;
    if (file.isNil())
        return ClientHalfStep::remote;
    if (!imageLoaded(*file.proxy()))
        return ClientHalfStep::none;
    return file.proxy()->isExternal() ? byStatus : ClientHalfStep::remote;
}

template <class R, class Remote, class Local>
R fileVersionHalf(SystemVersion_proxy& self, const FileVersion& version, bool statusCounts,
                  R failure, Remote remote, Local local) {
    return takeClientHalfStep(fileVersionStep(self, version, statusCounts), failure, remote, local);
}

void postFailed(int number, const FileVersion& version, const String& text) {
    currentExceptionHandler().add(ERROR, number) << version.proxy()->text << text;
}

} // namespace

const Project& SystemVersion_proxy::project() {
    // A failed load leaves its messages; the cached handle is answered anyway.
    guardAccess();
    return project_;
}

int SystemVersion_proxy::copy(const SystemVersion& other, const ConfigVersion& configTo) {
    return clientHalf(
        *this, -1, [&] { return copyStub(other, configTo); },
        [&] {
            if (!refusedAsNil(other, "other") && !refusedAsNil(configTo, "configTo"))
                postNotFrozen(112132, other, text);
        });
}

int SystemVersion_proxy::freeze(const String& comments) {
    return clientHalf(
        *this, -1, [&] { return freezeStub(comments); },
        [&] { currentExceptionHandler().add(ERROR, 112145) << text; });
}

FileVersion SystemVersion_proxy::derive(const FileVersion& version,
                                        const ConfigVersion& configVersion) {
    if (refusedAsNil(version, "version") || refusedAsNil(configVersion, "configVersion"))
        return FileVersion();
    return fileVersionHalf(
        *this, version, true, FileVersion(), [&] { return deriveStub(version, configVersion); },
        [&] { currentExceptionHandler().add(ERROR, 112138) << version.proxy()->text; });
}

FileVersion SystemVersion_proxy::copy(const FileVersion& version,
                                      const ConfigVersion& configVersion) {
    if (refusedAsNil(version, "version", 120011) ||
        refusedAsNil(configVersion, "configVersion", 120011))
        return FileVersion();
    return fileVersionHalf(
        *this, version, true, FileVersion(), [&] { return copyStub(version, configVersion); },
        [&] { postFailed(112132, version, text); });
}

int SystemVersion_proxy::select(const FileVersion& version, LinkObject::LinkStatus status) {
    if (refusedAsNil(version, "version", 120011))
        return -1;
    return fileVersionHalf(
        *this, version, true, -1, [&] { return selectStub(version, status); },
        [&] { postFailed(112163, version, text); });
}

int SystemVersion_proxy::deselect(const FileVersion& version) {
    if (refusedAsNil(version, "version", 120011))
        return -1;
    return fileVersionHalf(
        *this, version, true, -1, [&] { return deselectStub(version); },
        [&] { postFailed(112139, version, text); });
}

int SystemVersion_proxy::remove(const FileVersion& version) {
    if (refusedAsNil(version, "version", 120011))
        return -1;
    // The local file goes with an external version whatever the status.
    return fileVersionHalf(
        *this, version, false, -1, [&] { return removeStub(version); },
        [&] {
            // Its own text is in the message; the image may not be there yet.
            guardAccess();
            postFailed(112155, version, text);
        });
}
