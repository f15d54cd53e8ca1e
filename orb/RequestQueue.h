// RequestQueue: the sender of every request. It asks the request for a
// connection to its server implementation, lets an idle connection probe its
// server first (a server that no longer knows this client gets a new
// connection, and the switch subscribers are told), makes one pending request
// per attempt, lets the connection run the exchange, and drops a lost
// connection to try again on a new one, three attempts in all.
//
// Result codes of send (AbstractRequest::invoke takes 4 as success and hands
// every other code to the request's reportFailure):
//   0 no connection could be found;
//   1 the request's prepare refused, no new connection could be found after
//     a probe, or the call record could not be sent;
//   2 the call record was sent but no reply was read;
//   3 the reply could not be read whole (its messages say so): the
//     connection, whose stream is out of step, was closed and the call is
//     not tried again;
//   4 a reply was received and processed (errors carried inside it are among
//     the request's messages);
//   5 the exchange timed out;
//   6 the connection was lost on the last attempt.
#pragma once

class AbstractRequest;
class OBID;
class ServerConnection;
class String;

class RequestQueue {
public:
    RequestQueue() = default;
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    // Sends the request with the caller's flags (0, or 0x10 for a one-way
    // call) and answers the result code. Only the last attempt's messages
    // stay in the process-wide handler.
    int send(AbstractRequest& request, unsigned flags);

    // The send-only and await-reply forms of a request and the withdrawal
    // of a sent one end here: this queue keeps no list of requests in
    // flight, so each posts INTERNAL 120017 ("requestque" and a line) and
    // answers -1. Nothing in the program calls them.
    int sendOnly(AbstractRequest& request, unsigned flags);
    int awaitReply(AbstractRequest& request);
    int cancel(AbstractRequest& request);
};

// The connection for a request on an object: none, after ERROR 120064 and
// ERROR 120015 (the identifier's text), when its cached proxy is marked
// destroyed; otherwise the connection of the identifier's implementation
// (an empty host means the implementation's own host).
ServerConnection* connectionFor(const OBID& id, int methodIndex, const String& host);
