// PendingRequest: one attempt of sending a request on one connection, made
// by the request queue for the duration of the attempt.
#pragma once

#include <cstdint>

class AbstractRequest;
class ServerConnection;

class PendingRequest {
public:
    // No reply is awaited.
    static constexpr uint32_t oneWay = 0x10;
    // Rebuild the credential before the next send.
    static constexpr uint32_t renewCredential = 0x200;

    enum Status { created = 0, sending = 1, waiting = 2, processing = 3, done = 4 };

    // Status 0, three retries, the next request id of the process.
    PendingRequest(AbstractRequest& request, ServerConnection* connection, uint32_t flags);

    // After a reply that was not a success: while retries are left, counts
    // one down, asks for a new credential and answers 1; else 0. With three
    // at the start a call may be sent again four times.
    int allowRetry();

    uint32_t flags;
    int32_t status = created;
    int32_t retries = 3;
    // Unique in the process and rising with every attempt, from 1.
    uint32_t id;
    AbstractRequest& request;
    ServerConnection* connection;
};
