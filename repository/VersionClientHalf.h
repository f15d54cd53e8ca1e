// What the client halves of configuration and phase versions share: the
// choice between the remote half and local work, which the version's status
// makes, and the stand-in for the local work until the client context
// exists. A half that cannot learn the status must not guess: read as "not
// working" it would freeze, derive or copy a working version without its
// external files.
#pragma once

#include "foundation/ExceptionHandler.h"
#include "repository/Version.h"

enum class ClientHalfStep {
    // The image could not be had: send nothing and fail, the load's
    // messages tell why.
    none,
    // Not working: nothing local to do, the remote half at once.
    remote,
    // Working: the local work first.
    local,
};

// Loads the version's image (one request when it is not there) and says how
// a client half goes on; none when the load leaves the image unloaded or
// posts an error.
ClientHalfStep clientHalfStep(Version_proxy& version);

// A client half: remote() when the version is not working, else local()
// and the failure result; the failure result alone when the status could
// not be learnt.
template <class R, class Remote, class Local>
R clientHalf(Version_proxy& version, R failure, Remote remote, Local local) {
    switch (clientHalfStep(version)) {
    case ClientHalfStep::remote:
        return remote();
    case ClientHalfStep::local:
        local();
        break;
    case ClientHalfStep::none:
        break;
    }
    return failure;
}

// Refuses a nil handle as the remote half would (120039 naming the
// parameter), so that nothing is read through it; true when refused.
template <class H> bool refusedAsNil(const H& handle, const char* parameter) {
    if (!handle.isNil())
        return false;
    currentExceptionHandler().add(ERROR, 120039) << parameter;
    return true;
}

// Posts the message that the external files could not be frozen: the text
// of the object the handle names (its image loaded for it; a failed load
// leaves its messages), then the text given.
template <class H> void postNotFrozen(int number, const H& named, const String& text) {
    named.proxy()->guardAccess();
    currentExceptionHandler().add(ERROR, number) << named.proxy()->text << text;
}
