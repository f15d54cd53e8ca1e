// ServerConnection: the client's connection to one server implementation.
//
// It owns the credential the client sends to that server, queues the
// identifiers of watched proxies released since the last call so that the
// next call record tells the server, and applies the object deltas that
// replies bring. The transports derive from it and run the exchange (call).
//
// Outcome of an exchange (status): 0 none, 1 time-out, 2 communication
// failure (waiting or receiving failed, or the reply could not be decoded),
// 3 send failure (the call record could not be encoded or sent), 4 connection
// lost.
#pragma once

#include "orb/ClientAuth.h"
#include "orb/ObjectDelta.h"
#include "orb/Subscriber.h"

class Implementation;
class ORB_object;
class ORB_ostream;
class PendingRequest;
class ReplyHeader;

class ServerConnection : public Subscriber {
public:
    enum Status { none = 0, timedOut = 1, communicationFailure = 2, sendFailure = 3, lost = 4 };

    // Builds the full credential at once.
    explicit ServerConnection(Implementation* implementation);
    // Every watched proxy becomes stale (it reloads its image through another
    // connection); the implementation forgets the connection.
    ~ServerConnection() override;

    // Queues the proxy's identifier as released (kind 0) for the next call.
    void proxyReleased(const ORB_object& object) override;

    // Runs one exchange for the pending request; answers the status above.
    virtual int call(PendingRequest& pending) = 0;
    // 0: stream connections probe an idle server here.
    virtual int probeIfIdle() { return 0; }
    // Whether the first-exchange notice of the connection is due; when it
    // is, it is marked given and target is the identifier it is about. The
    // request queue gives the notice once the exchange has returned, so that
    // the notice's own calls never run inside a call of this connection.
    virtual bool takeFirstExchangeNotice(OBID& /*target*/) { return false; }
    // Whether the connection's stream can no longer be read as records (a
    // reply that could not be read whole): the request queue then closes
    // the connection as a lost one, but the call is not tried again, as
    // the server may have carried it out.
    virtual bool outOfStep() const { return false; }

    // Starts watching a proxy (its implementation calls this when the proxy
    // packs or unpacks its image).
    int watch(const ORB_object& object) { return subscribe(object); }
    // The released queue has reached the server.
    void clearReleased();
    // Kind 3 marks the identifier's proxy stale, kind 4 destroyed; the other
    // kinds do nothing.
    void applyObjectDeltas(const ORB_Sequence<ObjectDelta>& deltas);
    // Prints MESSAGE 120037 (implementation name, text) for an information
    // reply; answers 0, so that the caller goes on waiting.
    int handleInfoReply(const ReplyHeader& header);

    Implementation* implementation() const { return implementation_; }

    int status = none;
    ClientAuth auth;
    ORB_Sequence<ObjectDelta> released;

protected:
    // Takes the body of the reply to the pending request, under the
    // request's own handler: for an accepted reply with a good verifier the
    // deltas (or, when resetCacheCounts, the reset-cache flag) and the
    // result; a rejection is reported unless it allows another attempt, in
    // which case nothing is read and the answer is true.
    bool takeReplyBody(const ReplyHeader& header, PendingRequest& pending, ORB_istream& in,
                       bool resetCacheCounts);
    // The call record up to and including the request's body: version 101,
    // request id, credential, verifier, released queue, request kind, body.
    // Without a credential to send the stream fails.
    void writeCallRecord(ORB_ostream& s, PendingRequest& pending);

private:
    Implementation* implementation_;
};

// Tells every switch subscriber, in list order, that the connection replaces
// an earlier one of its implementation; the implementation's switch depth is
// raised meanwhile.
void notifyServerSwitch(ServerConnection* connection);

// Tells the broker that this client's registration at the connection's
// server is stale: the int answer of the server asked, 0 when none answered,
// -1 without a broker (the broker services' disconnectThroughBroker).
int disconnectStaleClient(ServerConnection* connection);

// The first-exchange notice of a stream connection: tells the server of the
// target identifier, through the broker, this process's command line
// (the broker services' reportCommandLineThroughBroker).
void reportCommandLine(const OBID& target);
