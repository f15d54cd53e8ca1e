// Invoking a request, and the failure messages every request kind shares.
#include "orb/AbstractRequest.h"

#include "foundation/String.h"
#include "orb/Implementation.h"
#include "orb/ORB_admin.h"

// Sends a request through the shared queue and turns the returned code into 0 or -1. Code 4 is the
// one success; any other code goes to the request's own reportFailure, for which
// reportRequestFailure supplies the common messages.
AbstractRequest::~AbstractRequest() = default;

int AbstractRequest::invoke(unsigned flags) {
    int code = ORB_admin::instance().requestQueue().send(*this, flags);
    if (code == 4) {
        if (handler_.count() > 0) {
            // Handing the messages over and then clearing them keeps a later invoke of the same
            // object from appending them twice.
            currentExceptionHandler().appendMessages(handler_);
            handler_.clear();
        }
        return 0;
    }
    reportFailure(code);
    return -1;
}

void reportRequestFailure(int code, const Implementation* imp, const String& host) {
    String where = host;
    if (where.length() == 0)
        where = imp ? imp->host() : String("<unknown>");
    String name = imp ? imp->name : String("<unknown>");
    ExceptionHandler& handler = currentExceptionHandler();
    switch (code) {
    case 0:
        handler.add(ERROR, 120020);
        break;
    case 1:
        handler.add(ERROR, 120056) << name << where;
        break;
    case 2:
        handler.add(ERROR, 120057) << name << where;
        break;
    case 5:
        // Without an implementation the message gives 60000 milliseconds.
        handler.add(ERROR, 120014) << name << where << (imp ? imp->timeoutMilliseconds() : 60000L);
        break;
    case 6:
        handler.add(ERROR, 120063) << name << where;
        break;
    // Code 3 ends here without a message; namesTheCall covers it.
    default:
        break;
    }
}
