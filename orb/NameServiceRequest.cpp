// Name-service requests and the look-up of a name at an implementation.
#include "orb/NameServiceRequest.h"

#include "foundation/ExceptionHandler.h"
#include "orb/Implementation.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_admin.h"
#include "orb/RequestQueue.h"
#include "orb/RequestStreams.h"

// Carries a name to the name service of one implementation and brings the answer back through a
// single argument list. The constructor settles the target, findConnection picks the connection,
// writeBody marshals the arguments through stream_, and readResult fills the same list from the
// reply. With no implementation found, these three steps yield no connection, write nothing and
// read nothing. Only a pointer to the list is kept, so it must outlive the request.
NameServiceRequest::NameServiceRequest(const String& implementationName, const String& name,
                                       ORB_Args& args)
    : AbstractRequest(nameService),
      implementation_(ORB_admin::instance().implementationNamed(implementationName)),
      implementationName_(implementationName), name_(name), args_(&args) {
    if (implementation_) {
        host_ = implementation_->host();
        obid_ = OBID(String("NameRequest"), implementation_->id, 0);
    }
}

ServerConnection* NameServiceRequest::findConnection() {
    return implementation_ ? connectionFor(obid_, 0, host_) : nullptr;
}

void NameServiceRequest::writeBody(ORB_ostream& s) {
    if (implementation_ == nullptr)
        return;
    if (marshalArguments(stream_, args_))
        writeArgumentBytes(stream_, s);
    else
        s.setFail();
}

void NameServiceRequest::readResult(ORB_istream& s) {
    if (implementation_)
        readResultBytes(stream_, args_, s);
}

void NameServiceRequest::reportFailure(int code) {
    reportRequestFailure(code, implementation_, String());
    if (namesTheCall(code))
        currentExceptionHandler().add(ERROR, 120051) << name_ << implementationName_;
}

namespace {

// The argument list of every look-up: made on first use, destroyed at exit.
struct LookupArgs {
    ORB_Arg<int> result{ORB_AbstractArgument::out};
    ORB_Arg<String> name{ORB_AbstractArgument::in};
    ORB_Arg<String> text{ORB_AbstractArgument::out};
    // Declared before args, which is built from it: members are initialised in the order they are
    // declared. The null ends the list.
    ORB_AbstractArgument* holders[4] = {&result, &name, &text, nullptr};
    ORB_Args args{holders, 0};
};

} // namespace

int nameServiceLookup(const String& implementationName, const String& name, String& result) {
    static LookupArgs lookup;
    int status = -1;
    String asked = name;
    lookup.result.value = &status;
    lookup.name.value = &asked;
    lookup.text.value = &result;
    NameServiceRequest request(implementationName, name, lookup.args);
    // Sets the status again because a request that fails late may already have stored a result.
    if (request.invoke(0) != 0)
        status = -1;
    // The list is static but the values belong to this call, so no pointer to them may stay
    // behind.
    lookup.result.value = nullptr;
    lookup.name.value = nullptr;
    lookup.text.value = nullptr;
    return status;
}
