// The reader of call record headers for server programs.
#include "orb/CallHeader.h"

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_streamOperators.h"

// Reads a call record's header in wire order, leaving the stream at the arguments that follow it,
// and gives up once the stream has failed.
ORB_istream& readCallHeader(ORB_istream& s, CallHeader& h) {
    s >> h.version;
    if (s.failed())
        return s;
    // The message gets the version in two parts: 205 would show as 2 and 5.
    if (h.version != CallHeader::protocolVersion)
        currentExceptionHandler().add(WARNING, 120038)
            << h.version / 100 << h.version % 100 << 1 << 1;
    s >> h.id;
    readAuth(s, h.credential);
    readAuth(s, h.verifier);
    s >> h.released >> h.kind;
    // After a failed read kind means nothing, so it must not choose a body.
    if (s.failed())
        return s;
    switch (h.kind) {
    case 1:
        s >> h.obid >> h.operationIndex >> h.className;
        break;
    case 2:
        s >> h.obid >> h.transferKind;
        break;
    case 0:
    case 3:
    case 5:
        break;
    default:
        currentExceptionHandler().add(ERROR, 120036);
        s.setFail();
    }
    return s;
}
