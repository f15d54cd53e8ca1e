// The reply path of a call, through the in-process connection so that the
// real reading code runs: reply records (information, rejected, accepted
// with verifier, deltas and results), replies for other requests, the
// message list, and the result record with its values and object references
// with packed images. The input gives the call (its result holders, or an
// image request) and then the bytes the server answers; the answer's first
// id is set to the id of the call it answers.
#include "tests/fuzz/CallSupport.h"

#include "orb/InProcessConnection.h"

namespace {

class InProcessImplementation : public Implementation {
public:
    explicit InProcessImplementation(InProcessConnection::Server server)
        : Implementation(fuzz::fuzzDescriptor("tcp")), server_(std::move(server)) {}
    ~InProcessImplementation() override { delete connection_; }

    ServerConnection* getConnection(const OBID&, int, const String&) override {
        if (connection_ == nullptr)
            connection_ = new InProcessConnection(this, server_);
        return connection_;
    }
    void connectionClosed(ServerConnection* connection) override {
        if (connection == connection_)
            connection_ = nullptr;
    }
    void proxyImaged(ORB_proxy* proxy) override {
        if (connection_)
            connection_->watch(ORB_object(proxy));
    }

private:
    InProcessConnection::Server server_;
    InProcessConnection* connection_ = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    fuzz::initializeCalls();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    // The call is chosen first; what is left is the answer.
    const uint8_t* callChoices;
    const size_t callSize = choices.take(6, &callChoices);
    const std::vector<uint8_t> answer(choices.rest(), choices.rest() + choices.left());
    auto server = [&answer](const InProcessConnection::Bytes& call) {
        // The call record: its header, the version, then the id.
        uint32_t id = 0;
        for (size_t i = 8; i < 12 && i < call.size(); ++i)
            id = (id << 8) | call[i];
        InProcessConnection::Bytes reply = answer;
        fuzz::putWord(reply, 4, id);
        return reply;
    };
    {
        fuzz::CallScope scope(new InProcessImplementation(server));
        fuzz::Choices call(callChoices, callSize);
        fuzz::callOnce(call, scope);
    }
    fuzz::endInput();
    return 0;
}
