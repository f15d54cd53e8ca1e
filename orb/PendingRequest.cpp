// Attempts of requests and the process-wide counter of request ids.
#include "orb/PendingRequest.h"

namespace {
uint32_t lastRequestId = 0;
} // namespace

PendingRequest::PendingRequest(AbstractRequest& request, ServerConnection* connection,
                               uint32_t flags)
    : flags(flags), id(++lastRequestId), request(request), connection(connection) {}

int PendingRequest::allowRetry() {
    if (retries-- >= 0) {
        flags |= renewCredential;
        return 1;
    }
    return 0;
}
