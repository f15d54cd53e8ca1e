// Method-call requests, the requests of every stub.
#include "orb/ORB_Request.h"

#include "foundation/ExceptionHandler.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_streamOperators.h"
#include "orb/RequestQueue.h"
#include "orb/RequestStreams.h"

ORB_Request::ORB_Request(const OBID& target, const InterfaceDescriptor& descriptor, int operation,
                         ORB_Args& args)
    : AbstractRequest(methodCall), target_(&target), descriptor_(&descriptor),
      method_(descriptor.entryAt(operation)), operation_(operation), args_(&args) {}

int ORB_Request::prepare() {
    if (method_ != nullptr)
        return 0;
    currentExceptionHandler().add(FATAL, 120045) << operation_ << descriptor_->name;
    return -1;
}

const char* ORB_Request::signature() const {
    return method_ ? method_->signature : "";
}

ServerConnection* ORB_Request::findConnection() {
    return connectionFor(*target_, method_->index, String());
}

// The body's fields follow only when the arguments could be marshalled, so
// that a failed marshalling leaves nothing of the body in the record.
void ORB_Request::writeBody(ORB_ostream& s) {
    if (!marshalArguments(stream_, args_)) {
        s.setFail();
        return;
    }
    s << *target_ << static_cast<unsigned>(method_->index) << String(descriptor_->className);
    writeArgumentBytes(stream_, s);
}

// A reply whose results cannot be decoded says which call it answered, as a
// call that could not be sent does.
void ORB_Request::readResult(ORB_istream& s) {
    readResultBytes(stream_, args_, s);
    if (s.failed())
        currentExceptionHandler().add(ERROR, 120048) << descriptor_->name << signature();
}

Implementation* ORB_Request::knownImplementation() const {
    ORB_admin* admin = ORB_admin::current();
    return admin ? admin->knownImplementation(target_->user1) : nullptr;
}

void ORB_Request::reportFailure(int code) {
    reportRequestFailure(code, code == 0 ? nullptr : knownImplementation(), String());
    if (namesTheCall(code))
        currentExceptionHandler().add(ERROR, 120048) << descriptor_->name << signature();
}
