// The server side's image operation and call preparation.
#include "orb/ServerCallHelpers.h"

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"

// Builds the reply arguments of the image operation and makes an object ready for a call. Both
// functions reach the proxy through a local ORB_object, but only prepareServerCall loads a missing
// image; packImageArgs leaves its packed object empty instead.
PackedImageArgs::PackedImageArgs() : holders{&image, nullptr} {
    image.value = new PackedObject(0);
}

std::unique_ptr<PackedImageArgs> packImageArgs(const OBID& id) {
    auto result = std::make_unique<PackedImageArgs>();
    ORB_object object(id);
    if (!object.isNil() && object.proxy()->state() == ORB_proxy::loaded)
        object.proxy()->pack(*result->image.value);
    return result;
}

namespace {
// The holder array has no count: it ends at a null pointer, like the one PackedImageArgs sets up.
void freeValues(ORB_Args& args) {
    if (args.holders == nullptr)
        return;
    for (ORB_AbstractArgument** h = args.holders; *h != nullptr; ++h)
        (*h)->freeValue();
}
} // namespace

OBID prepareServerCall(const OBID& id, ORB_istream& s, ORB_Args& args) {
    ORB_object object(id);
    if (object.isNil()) {
        currentExceptionHandler().add(ERROR, 120015) << id.text();
        freeValues(args);
        return nilOBID();
    }
    // The arguments are read before the image is loaded, so an unreadable call costs no load.
    args.unmarshal(s, ORB_AbstractArgument::in);
    if (s.failed()) {
        currentExceptionHandler().add(ERROR, 120018);
        freeValues(args);
        return nilOBID();
    }
    ORB_proxy* proxy = object.use();
    if (proxy->state() != ORB_proxy::loaded) {
        proxy->ensureLoaded();
        // The state, not a return value, tells whether loading worked. Unlike the two failures
        // above, this one adds no message here.
        if (proxy->state() != ORB_proxy::loaded) {
            freeValues(args);
            return nilOBID();
        }
    }
    return id;
}
