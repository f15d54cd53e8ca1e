// Method calls addressed to a named host.
#include "orb/ORB_HostSpecificRequest.h"

#include "foundation/ExceptionHandler.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/RequestQueue.h"

// Sends a method call to a named host by replacing only connection lookup and failure reporting;
// ORB_Request does the rest. The host is held by value, the target by pointer.
ORB_HostSpecificRequest::ORB_HostSpecificRequest(const OBID& target, const String& host,
                                                 const InterfaceDescriptor& descriptor,
                                                 int operation, ORB_Args& args)
    : ORB_Request(target, descriptor, operation, args), host_(host) {}

ServerConnection* ORB_HostSpecificRequest::findConnection() {
    // method_ is null for an unknown operation, so prepare must have succeeded first.
    return connectionFor(*target_, method_->index, host_);
}

void ORB_HostSpecificRequest::reportFailure(int code) {
    reportRequestFailure(code, code == 0 ? nullptr : knownImplementation(), host_);
    if (namesTheCall(code))
        currentExceptionHandler().add(ERROR, 120049) << descriptor_->name << signature() << host_;
}
