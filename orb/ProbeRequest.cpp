// Probes of idle stream connections.
#include "orb/ProbeRequest.h"

#include "foundation/ExceptionHandler.h"
#include "orb/Implementation.h"
#include "orb/ORB_streamOperators.h"
#include "orb/RequestStreams.h"
#include "orb/ServerConnection.h"

// The connection and args are kept as plain pointers and not owned, so both must outlive the
// request.
ProbeRequest::ProbeRequest(ServerConnection* connection, int32_t value, ORB_Args& args)
    : AbstractRequest(probe), connection_(connection), value_(value), args_(&args) {}

void ProbeRequest::writeBody(ORB_ostream& s) {
    s << value_;
    // The null argument list makes an empty argument record. If marshalling fails, the probe value
    // is already written, and the fail flag marks the stream as unusable.
    if (marshalArguments(stream_, nullptr))
        writeArgumentBytes(stream_, s);
    else
        s.setFail();
}

void ProbeRequest::readResult(ORB_istream& s) {
    readResultBytes(stream_, args_, s);
}

void ProbeRequest::reportFailure(int code) {
    // Either the connection or its implementation may be null; the message then names "<unknown>".
    Implementation* imp = connection_ ? connection_->implementation() : nullptr;
    reportRequestFailure(code, imp, String());
    if (namesTheCall(code))
        currentExceptionHandler().add(ERROR, 120052) << (imp ? imp->name : String("<unknown>"));
}
