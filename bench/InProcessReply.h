// What the benchmarks of whole-content loads share: one broker
// administration, and a server in this process
// that answers every call with one reply made beforehand.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "repository/RepositoryInterfaces.h"
#include "tests/orb/BrokerTestSupport.h"

struct BenchBroker {
    BenchBroker() {
        if (RepositoryInterfaces() <= 0)
            std::abort();
        setExceptionHandler(&handler);
        ORB_admin::instance().bindFactories();
    }
    ExceptionHandler handler;
};

// An implementation whose every call gets the reply of result bytes under
// the call's request id; a call whose bytes hold one of the marks of `byCall` (an
// operation number and its interface's name, say) gets that entry's
// results, and every other call those of `otherwise`.
inline TestImplementation* serveReplies(const std::vector<std::pair<Bytes, Bytes>>& byCall, const Bytes& otherwise,
                                        long* calls = nullptr) {
    const auto reply = [](const Bytes& results) {
        return std::make_shared<const Bytes>(record(acceptedReply(0, 1, resultBytes(results))) +
                                             record(messageList()));
    };
    std::vector<std::pair<Bytes, std::shared_ptr<const Bytes>>> replies;
    for (const auto& [mark, results] : byCall)
        replies.emplace_back(mark, reply(results));
    auto other = reply(otherwise);
    auto* imp = new TestImplementation([replies, other, calls](const Bytes& call) {
        if (calls)
            ++*calls;
        std::shared_ptr<const Bytes> chosen = other;
        for (const auto& [mark, bytes] : replies)
            if (std::search(call.begin(), call.end(), mark.begin(), mark.end()) != call.end()) {
                chosen = bytes;
                break;
            }
        Bytes answer = *chosen;
        const uint32_t id = callId(call);
        for (int i = 0; i < 4; ++i)
            answer[4 + i] = static_cast<uint8_t>(id >> (24 - 8 * i));
        return answer;
    });
    ORB_admin::instance().enterImplementation(imp);
    return imp;
}

// Every call answered with the reply of these result bytes.
inline TestImplementation* serveReply(const Bytes& results, long* calls = nullptr) {
    return serveReplies({}, results, calls);
}
