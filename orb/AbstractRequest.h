// AbstractRequest: one remote operation as a request object, sent through the
// request queue of ORB_admin and answered by one reply.
//
// A request says which connection serves it, writes the body of its call
// record, reads the results of its reply and reports its own failures. While
// a reply's results and the server's messages are read, the request's own
// handler is the process-wide one, so that those messages stay with the
// request until it has succeeded.
//
// Request kinds on the wire: 1 method call, 2 file transfer, 3 name service,
// 5 probe.
#pragma once

#include <cstdint>

#include "foundation/ExceptionHandler.h"

class Implementation;
class ORB_istream;
class ORB_ostream;
class ServerConnection;
class String;

class AbstractRequest {
public:
    enum Kind { methodCall = 1, fileTransfer = 2, nameService = 3, probe = 5 };

    explicit AbstractRequest(int32_t kind) : kind_(kind) {}
    AbstractRequest(const AbstractRequest&) = delete;
    AbstractRequest& operator=(const AbstractRequest&) = delete;
    virtual ~AbstractRequest();

    // 0, or -1 to refuse the send.
    virtual int prepare() { return 0; }
    virtual ServerConnection* findConnection() = 0;
    virtual void writeBody(ORB_ostream& s) = 0;
    virtual void readResult(ORB_istream& s) = 0;
    virtual void reportFailure(int code) = 0;

    // Sends the request (flags 0, or 0x10 for a one-way call): 0 when a reply
    // was processed (its messages are then in the process-wide handler), -1
    // when the request failed and has reported why.
    int invoke(unsigned flags = 0);

    int32_t kind() const { return kind_; }
    ExceptionHandler& handler() { return handler_; }

private:
    int32_t kind_;
    ExceptionHandler handler_;
};

// Whether a request that failed with the queue's code adds its own message
// naming the call: none was sent (0, 1), or its reply could not be read
// whole (3), which the transport's message alone does not place.
inline bool namesTheCall(int code) {
    return code == 0 || code == 1 || code == 3;
}

// The common part of every reportFailure. The host is the given one, else the
// implementation's, else "<unknown>"; then by code: 0 ERROR 120020; 1 ERROR
// 120056, 2 ERROR 120057 and 6 ERROR 120063 (implementation name, host); 5
// ERROR 120014 (implementation name, host, time-out in milliseconds); nothing
// for the other codes.
void reportRequestFailure(int code, const Implementation* implementation, const String& host);
