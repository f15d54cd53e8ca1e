// The client halves of an external file version. Each would work on the
// version's local file, whose place follows from the client context; until
// that exists every one sends nothing beyond the image request that reading
// the version's text may need, reports that it could not be done and fails.
#include "foundation/ExceptionHandler.h"
#include "repository/ConfigVersion.h"
#include "repository/ExternalFileVersion.h"

namespace {

// Loads the image the message needs: false when it could not be had, whose
// messages then tell the caller.
bool imageLoaded(ORB_proxy* version) {
    version->guardAccess();
    return version->state() == ORB_proxy::loaded;
}

} // namespace

int ExternalFileVersion_proxy::freeze(const String&) {
    if (!imageLoaded(this))
        return -1;
    currentExceptionHandler().add(ERROR, 112145) << text;
    return -1;
}

int ExternalFileVersion_proxy::unfreeze() {
    return unfreezeIn(ConfigVersion());
}

int ExternalFileVersion_proxy::unfreezeIn(const ConfigVersion&) {
    if (!imageLoaded(this))
        return -1;
    currentExceptionHandler().add(ERROR, 112166) << text;
    return -1;
}

int ExternalFileVersion_proxy::copy(const FileVersion& other) {
    if (other.isNil()) {
        currentExceptionHandler().add(ERROR, 120039) << "other";
        return -1;
    }
    if (!imageLoaded(other.proxy()) || !imageLoaded(this))
        return -1;
    currentExceptionHandler().add(ERROR, 112132) << other.proxy()->text << text;
    return -1;
}

PathName ExternalFileVersion_proxy::path(const ConfigVersion&) {
    if (imageLoaded(this))
        currentExceptionHandler().add(ERROR, 112201) << text;
    return PathName();
}

int ExternalFileVersion_proxy::synchWithFileSystem(const ConfigVersion&) {
    if (!imageLoaded(this))
        return -1;
    currentExceptionHandler().add(ERROR, 112142) << text;
    return -1;
}

int ExternalFileVersion_proxy::downLoadFrozenContents(const PathName&) {
    if (!imageLoaded(this))
        return -1;
    currentExceptionHandler().add(ERROR, 112218) << text;
    return -1;
}

int ExternalFileVersion_proxy::upLoadWorkingContents() {
    if (!imageLoaded(this))
        return -1;
    currentExceptionHandler().add(ERROR, 112277) << text;
    return -1;
}

int ExternalFileVersion_proxy::destroy() {
    // Nothing is left to destroy.
    if (state() == destroyed)
        return 0;
    if (!imageLoaded(this))
        return -1;
    currentExceptionHandler().add(ERROR, 112140) << text;
    return -1;
}
