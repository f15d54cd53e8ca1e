// The reply path of a call, through the in-process connection so that the
// real reading code runs: reply records (information, rejected, accepted
// with verifier, deltas and results), replies for other requests, the
// message list, and the result record with its values and object references
// with packed images. The input gives the call (its result holders, or an
// image request) and then the bytes the server answers; the answer's first
// id is set to the id of the call it answers.
#include "tests/fuzz/CallSupport.h"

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
        InProcessConnection::Bytes reply = answer;
        fuzz::putWord(reply, 4, fuzz::requestIdOf(call));
        return reply;
    };
    {
        fuzz::CallScope scope(new fuzz::InProcessImplementation(server));
        fuzz::Choices call(callChoices, callSize);
        fuzz::callOnce(call, scope);
    }
    fuzz::endInput();
    return 0;
}
