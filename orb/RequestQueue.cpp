// Sending requests: the attempts over connections with the idle probe before
// each, and the connection of an identifier.
#include "orb/RequestQueue.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/AbstractRequest.h"
#include "orb/BindingDef.h"
#include "orb/Implementation.h"
#include "orb/OBID.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_proxy.h"
#include "orb/PendingRequest.h"
#include "orb/ServerConnection.h"

int RequestQueue::send(AbstractRequest& request, unsigned flags) {
    if (request.prepare() == -1)
        return 1;
    // Each attempt starts from the messages there were before the first, so
    // that only the last attempt's messages remain: the caller's and the
    // request's own, where a connection lost in a reply's message list has
    // left its system error.
    ExceptionHandler snapshot;
    snapshot = currentExceptionHandler();
    ExceptionHandler requestSnapshot;
    requestSnapshot = request.handler();
    int attempts = 3;
    int result = 1;
    const bool isProbe = request.kind() == AbstractRequest::probe;
    for (;;) {
        currentExceptionHandler() = snapshot;
        request.handler() = requestSnapshot;
        ServerConnection* connection = request.findConnection();
        if (connection == nullptr)
            return 0;
        if (!isProbe) {
            // The connection given up for a new one; false when none can be had.
            auto reconnect = [&] {
                delete connection;
                connection = request.findConnection();
                return connection != nullptr;
            };
            const MessageMark mark;
            const int probed = connection->probeIfIdle();
            if (probed == -1) {
                // A failed probe says nothing certain: the call goes on over
                // the same connection, without the probe's messages.
                mark.discard();
            } else if (probed == 1) {
                // The server no longer knows this client.
                if (disconnectStaleClient(connection) == -1)
                    mark.discard();
                if (!reconnect())
                    return result;
                notifyServerSwitch(connection);
            }
            if (connection->outOfStep()) {
                // The probe's reply could not be read: the call, not yet
                // sent, goes out on a new connection.
                mark.discard();
                if (!reconnect())
                    return result;
            }
        }
        PendingRequest pending(request, connection, flags);
        const int status = connection->call(pending);
        if (status == ServerConnection::timedOut)
            return 5;
        if (status == ServerConnection::lost) {
            // A probe leaves the connection to the call it probes for, which
            // then meets the loss itself.
            if (isProbe)
                return 6;
            delete connection;
            result = 6;
            if (--attempts > 0)
                continue;
            // A loss met in the reply's message list left its system error
            // with the request; it is one of the last attempt's messages.
            currentExceptionHandler().appendMessages(request.handler());
            request.handler().clear();
            return result;
        }
        if (connection->outOfStep()) {
            // The reply could not be read whole: the connection goes, as a
            // lost one would, but the call, which the server may have
            // carried out, is not sent again. A probe leaves it to its call.
            if (isProbe)
                return 3;
            delete connection;
            currentExceptionHandler().appendMessages(request.handler());
            request.handler().clear();
            return 3;
        }
        result = pending.status;
        OBID target;
        if (!isProbe && connection->takeFirstExchangeNotice(target))
            reportCommandLine(target);
        return result;
    }
}

int RequestQueue::sendOnly(AbstractRequest&, unsigned) {
    currentExceptionHandler().add(INTERNAL, 120017) << "requestque" << __LINE__;
    return -1;
}

int RequestQueue::awaitReply(AbstractRequest&) {
    currentExceptionHandler().add(INTERNAL, 120017) << "requestque" << __LINE__;
    return -1;
}

int RequestQueue::cancel(AbstractRequest&) {
    currentExceptionHandler().add(INTERNAL, 120017) << "requestque" << __LINE__;
    return -1;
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
