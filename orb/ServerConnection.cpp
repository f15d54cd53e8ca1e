// What every server connection does besides its exchange: the credential,
// the queue of released proxies, the deltas of replies and the call record.
#include "orb/ServerConnection.h"

#include "foundation/ExceptionHandler.h"
#include "orb/AbstractRequest.h"
#include "orb/BrokerServiceHooks.h"
#include "orb/Implementation.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"
#include "orb/ORB_streamOperators.h"
#include "orb/PendingRequest.h"
#include "orb/ReplyHeader.h"
#include "orb/SwitchSubscriber.h"
#include "platform/FreeMemory.h"

namespace {
// The queue of a large content taken down holds megabytes.
constexpr int largeQueue = 16384;
} // namespace

// The implementation may be null: the destructor, handleInfoReply and notifyServerSwitch each test
// for that.
ServerConnection::ServerConnection(Implementation* implementation)
    : implementation_(implementation) {}

ServerConnection::~ServerConnection() {
    HashTableIter it(watched());
    for (void* proxy = it.first(); proxy != nullptr; proxy = it.next())
        static_cast<ORB_proxy*>(proxy)->setState(ORB_proxy::notLoaded);
    // The derived transport is already destroyed at this point, so the pointer can serve to
    // identify the connection but not to run a call over it.
    if (implementation_)
        implementation_->connectionClosed(this);
}

void ServerConnection::proxyReleased(const ORB_object& object) {
    // Index count is one past the last entry, so this appends. Nothing looks for duplicates: a
    // proxy released twice is queued twice.
    ObjectDelta& delta = released.at(released.count, 1);
    delta.obid = object.isNil() ? nilOBID() : object.proxy()->obid();
    delta.kind = ObjectDelta::released;
}

void ServerConnection::clearReleased() {
    // Taken before clear empties the queue. A queue of 16384 entries gives memory back to the
    // system, one of 16383 does not.
    const bool large = released.count >= largeQueue;
    released.clear();
    if (large)
        platform::returnFreeMemory();
}

void ServerConnection::applyObjectDeltas(const ORB_Sequence<ObjectDelta>& deltas) {
    for (int i = 0; i < deltas.count; ++i) {
        const ObjectDelta& delta = deltas.at(i);
        // Other kinds are dropped before an ORB_object is built, so they cost no proxy.
        if (delta.kind != ObjectDelta::stale && delta.kind != ObjectDelta::destroyed)
            continue;
        ORB_object object(delta.obid);
        if (object.isNil())
            continue;
        if (delta.kind == ObjectDelta::stale)
            object.proxy()->setState(ORB_proxy::notLoaded);
        else
            object.proxy()->markDestroyed();
    }
}

int ServerConnection::handleInfoReply(const ReplyHeader& header) {
    if (header.kind == ReplyHeader::information && header.infoBody()) {
        // Printed at once from a local message, so the notice does not join the messages of the
        // call that is still waiting.
        Message notice(MESSAGE, 120037);
        notice << (implementation_ ? implementation_->name : String()) << header.infoBody()->text;
        notice.print();
    }
    return 0;
}

void ServerConnection::writeCallRecord(ORB_ostream& s, PendingRequest& pending) {
    if (!auth.ready()) {
        s.setFail();
        return;
    }
    s << 101 << pending.id;
    writeAuth(s, auth.credential);
    writeAuth(s, auth.verifier);
    // The queue is written but not emptied here. clearReleased does that separately once the
    // record has reached the server, so entries of a record that failed to go out are still
    // queued.
    s << released << pending.request.kind();
    if (!s.failed())
        pending.request.writeBody(s);
}

void notifyServerSwitch(ServerConnection* connection) {
    Implementation* implementation = connection->implementation();
    // A depth rather than a flag: if a subscriber's own calls cause another switch, the inner
    // notice takes it from 1 to 2 and back to 1, and the outer one is still marked as running.
    if (implementation)
        ++implementation->switchDepth;
    // The count is read again after every call: a subscriber may come or go
    // while it is told.
    CVList<SwitchSubscriber>& subscribers = switchSubscribers();
    for (int i = 0; i < subscribers.count(); ++i)
        subscribers[i]->serverSwitched(connection);
    if (implementation)
        --implementation->switchDepth;
}

int disconnectStaleClient(ServerConnection* connection) {
    return disconnectThroughBroker(connection);
}

void reportCommandLine(const OBID& target) {
    reportCommandLineThroughBroker(target);
}

// True means just one thing, that a rejected call may be tried again. False covers success and
// failure alike, so the caller has to look at status and the messages to tell them apart.
bool ServerConnection::takeReplyBody(const ReplyHeader& header, PendingRequest& pending,
                                     ORB_istream& in, bool resetCacheCounts) {
    if (!header.isOk()) {
        if (pending.allowRetry())
            return true;
        reportRejectedReply(header);
        return false;
    }
    AcceptedReply& reply = *header.acceptedBody();
    // The verifier is checked before anything in the reply takes effect: when it is refused, no
    // delta is applied and the result stays unread.
    if (auth.acceptVerifier(reply.verifier) != 0)
        return false;
    // A reset takes the place of the deltas, as the whole cache becomes stale. When
    // resetCacheCounts is false the flag is ignored and the deltas are applied.
    if (resetCacheCounts && reply.resetCache)
        ORB_admin::instance().objectCache().markAllStale();
    else
        applyObjectDeltas(reply.deltas);
    // Read after the deltas, so that a proxy state set while reading the result is not overwritten
    // by a delta of the same reply.
    pending.request.readResult(in);
    // A status set earlier is kept; the decoding failure is recorded only when there is none yet.
    if (status == none && in.failed()) {
        status = communicationFailure;
        currentExceptionHandler().add(ERROR, 120036);
    }
    return false;
}
