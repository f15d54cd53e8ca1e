// What the benchmarks of whole-content loads share: one broker
// administration with the tests' credential, and a server in this process
// that answers every call with one reply made beforehand.
#pragma once

#include <cstdlib>
#include <memory>

#include "repository/RepositoryInterfaces.h"
#include "tests/orb/BrokerTestSupport.h"

struct BenchBroker {
    BenchBroker() {
        if (RepositoryInterfaces() <= 0)
            std::abort();
        setExceptionHandler(&handler);
        setCredentialSource(fixedCredential);
        ORB_admin::instance().bindFactories();
    }
    ExceptionHandler handler;
};

// An implementation whose every call gets the reply of these result bytes
// under the call's request id. The reply is shared, so that copies of the
// server function do not copy it. `calls`, when given, counts the calls.
inline TestImplementation* serveReply(const Bytes& results, long* calls = nullptr) {
    auto reply =
        std::make_shared<const Bytes>(record(acceptedReply(0, 1, resultBytes(results))) + record(messageList()));
    auto* imp = new TestImplementation([reply, calls](const Bytes& call) {
        if (calls)
            ++*calls;
        Bytes answer = *reply;
        const uint32_t id = callId(call);
        for (int i = 0; i < 4; ++i)
            answer[4 + i] = static_cast<uint8_t>(id >> (24 - 8 * i));
        return answer;
    });
    ORB_admin::instance().enterImplementation(imp);
    return imp;
}
