// What the client halves of versions share: the choice between the remote
// half and local work, which the version's status makes. A half that cannot
// learn the status must not guess: read as "not working" it would freeze,
// derive or copy a working version without its external files.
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

// Loads the object's image (one request when it is not there); false when
// the load leaves the image unloaded or posts an error.
bool imageLoaded(ORB_proxy& object);

// Loads the version's image and says how a client half goes on; none when
// the image could not be had.
ClientHalfStep clientHalfStep(Version_proxy& version);

// Takes the step: remote(), or local(), each answering the half's result;
// the failure result alone when the status could not be learnt.
template <class R, class Remote, class Local>
R takeClientHalfStep(ClientHalfStep step, R failure, Remote remote, Local local) {
    switch (step) {
    case ClientHalfStep::remote:
        return remote();
    case ClientHalfStep::local:
        return local();
    case ClientHalfStep::none:
        break;
    }
    return failure;
}

// A client half: remote() when the version is not working, else local();
// the failure result alone when the status could not be learnt.
template <class R, class Remote, class Local>
R clientHalf(Version_proxy& version, R failure, Remote remote, Local local) {
    return takeClientHalfStep(clientHalfStep(version), failure, remote, local);
}

// Refuses a nil handle as the remote half would (120039 naming the
// parameter, unless the half has a number of its own), so that nothing is
// read through it; true when refused.
template <class H>
bool refusedAsNil(const H& handle, const char* parameter, int number = 120039) {
    if (!handle.isNil())
        return false;
    currentExceptionHandler().add(ERROR, number) << parameter;
    return true;
}

// Posts the message that the external files could not be frozen: the text
// of the object the handle names (its image loaded for it; a failed load
// leaves its messages), then the text given.
template <class H> void postNotFrozen(int number, const H& named, const String& text) {
    named.proxy()->guardAccess();
    currentExceptionHandler().add(ERROR, number) << named.proxy()->text << text;
}
