// State images of the generated proxies: the input begins with the name of
// one of the registered classes (the broker services' and the repository's)
// and a NUL, a name no class has choosing one by its bytes; the rest
// is the image unpacked into a proxy of that class, as a reply's packed image
// is. What the proxy took is packed again and read into a second proxy of
// the class, whose image must pack to the same bytes: a field read must
// keep what the field write wrote.
#include "tests/fuzz/CallSupport.h"

#include "orb/BindingDef.h"
#include "repository/RepositoryInterfaces.h"

#include <string>
#include <vector>

namespace {

class NoImplementation : public Implementation {
public:
    NoImplementation() : Implementation(fuzz::fuzzDescriptor("tcp")) {}
    ServerConnection* getConnection(const OBID&, int, const String&) override { return nullptr; }
};

// The classes with an image of their own, in registration order.
std::vector<const char*>& classNames() {
    static std::vector<const char*> names;
    return names;
}

std::vector<uint8_t> packed(ORB_proxy& proxy) {
    PackedObject image(0);
    proxy.pack(image);
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.unreadBytes());
    return std::vector<uint8_t>(bytes, bytes + image.unreadCount());
}

void unpackInto(ORB_proxy& proxy, const uint8_t* bytes, size_t size) {
    PackedObject image(1);
    image.writeFragment(bytes, static_cast<int>(size));
    proxy.unpack(image);
    proxy.setState(image.failed() ? ORB_proxy::notLoaded : ORB_proxy::loaded);
}

// The class the front of the input names, up to its NUL.
const char* chosenClass(fuzz::Choices& choices) {
    std::string name;
    unsigned sum = 0;
    for (uint8_t c = choices.byte(); c != 0 && name.size() < 64; c = choices.byte()) {
        name += static_cast<char>(c);
        sum += c;
    }
    for (const char* known : classNames())
        if (name == known)
            return known;
    return classNames()[sum % classNames().size()];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    fuzz::initializeCalls();
    RepositoryInterfaces();
    for (BindingDef* b = registeredBindings(); b != nullptr; b = b->next)
        if (b->descriptor != &genericInterface)
            classNames().push_back(b->descriptor->className);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const char* className = chosenClass(choices);
    {
        fuzz::CallScope scope(new NoImplementation());
        ORB_object first(fuzz::fuzzId(className, 10));
        ORB_object second(fuzz::fuzzId(className, 11));
        if (first.proxy() != nullptr && second.proxy() != nullptr) {
            unpackInto(*first.proxy(), choices.rest(), choices.left());
            const std::vector<uint8_t> once = packed(*first.proxy());
            unpackInto(*second.proxy(), once.data(), once.size());
            const std::vector<uint8_t> twice = packed(*second.proxy());
            if (once != twice)
                __builtin_trap();
        }
        fuzz::clearCachedImages();
    }
    fuzz::endInput();
    return 0;
}
