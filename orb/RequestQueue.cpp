// Sending requests: the attempts over connections, and the connection of an
// identifier.
//
// Probing an idle connection before an attempt belongs to the stream
// transport, which brings it with its probe requests.
#include "orb/RequestQueue.h"

#include "foundation/ExceptionHandler.h"
#include "orb/AbstractRequest.h"
#include "orb/BindingDef.h"
#include "orb/Implementation.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_proxy.h"
#include "orb/PendingRequest.h"
#include "orb/ServerConnection.h"

int RequestQueue::send(AbstractRequest& request, unsigned flags) {
    if (request.prepare() == -1)
        return 1;
    ExceptionHandler snapshot;
    snapshot = currentExceptionHandler();
    int attempts = 3;
    for (;;) {
        currentExceptionHandler() = snapshot;
        ServerConnection* connection = request.findConnection();
        if (connection == nullptr)
            return 0;
        PendingRequest pending(request, connection, flags);
        int status = connection->call(pending);
        if (status == ServerConnection::timedOut)
            return 5;
        if (status != ServerConnection::lost)
            return pending.status;
        if (request.kind() == AbstractRequest::probe)
            return 6;
        delete connection;
        if (--attempts == 0)
            return 6;
    }
}

ServerConnection* connectionFor(const OBID& id, int methodIndex, const String& host) {
    ORB_proxy* proxy = findCachedProxy(id);
    if (proxy && proxy->state() == ORB_proxy::destroyed) {
        currentExceptionHandler().add(ERROR, 120064) << id.text();
        currentExceptionHandler().add(ERROR, 120015) << id.text();
        return nullptr;
    }
    Implementation* imp = ORB_admin::instance().implementationOf(id);
    return imp ? imp->getConnection(id, methodIndex, host) : nullptr;
}
