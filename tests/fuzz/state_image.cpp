// State images: the input is the image bytes of an object (one record per
// class section, record-marked), unpacked into the proxy of a Widget or of a
// Gadget, which finds its sections with seekSection; the first byte chooses
// the proxy.
#include "tests/fuzz/CallSupport.h"

#include "orb/ORB_admin.h"

namespace {

class NoImplementation : public Implementation {
public:
    NoImplementation() : Implementation(fuzz::fuzzDescriptor("tcp")) {}
    ServerConnection* getConnection(const OBID&, int, const String&) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    fuzz::initializeCalls();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const bool gadget = choices.byte() & 1;
    {
        fuzz::CallScope scope(new NoImplementation());
        ORB_object& object = scope.cached[gadget ? 2 : 0];
        PackedObject image(1);
        image.writeFragment(choices.rest(), static_cast<int>(choices.left()));
        object.proxy()->unpack(image);
        object.proxy()->setState(image.failed() ? ORB_proxy::notLoaded : ORB_proxy::loaded);
    }
    fuzz::endInput();
    return 0;
}
