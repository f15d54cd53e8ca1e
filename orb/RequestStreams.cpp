// Argument and result bytes of the requests.
#include "orb/RequestStreams.h"

#include "foundation/ExceptionHandler.h"
#include "orb/MemRecStream.h"
#include "orb/ORB_Args.h"

// Moves a call's arguments and results between an argument list and a record stream that serves
// both directions in turn. marshalArguments has to run first and return true, since
// writeArgumentBytes sends whatever the stream holds. Every path that has finished with the bytes,
// or failed over them, ends in the same reset.
bool marshalArguments(MemRecStream& stream, ORB_Args* args) {
    stream.reset(0);
    stream.setPacking(0, 0);
    if (args)
        args->marshal(stream, ORB_AbstractArgument::in);
    stream.endRecord();
    // Tested once after the record is closed, so a failure in any argument or in endRecord itself
    // is caught here.
    if (!stream.failed())
        return true;
    currentExceptionHandler().add(ERROR, 120018);
    stream.reset(2);
    return false;
}

void writeArgumentBytes(MemRecStream& stream, ORB_ostream& s) {
    stream.writeAsOpaque(s);
    stream.reset(2);
}

void readResultBytes(MemRecStream& stream, ORB_Args* args, ORB_istream& s) {
    stream.reset(1);
    stream.setPacking(1, 1);
    // Nothing reads on from s before the reset below.
    stream.viewOpaque(s);
    stream.beginRecord();
    if (args)
        args->unmarshal(stream, ORB_AbstractArgument::out);
    if (stream.failed()) {
        currentExceptionHandler().add(ERROR, 120018);
        // The function returns nothing, so failing s is how the caller learns that the results are
        // bad.
        s.setFail();
    }
    stream.reset(2);
}
