// The proxy core: binding to the cache, subscribers, the image states and the
// wire form of references.
#include "orb/ORB_proxy.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/ImageRequest.h"
#include "orb/Implementation.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_object.h"
#include "orb/PackedObject.h"
#include "orb/Subscriber.h"

// Ties a proxy to the object cache, its subscribers and the implementation that serves it, and
// moves its image state. Readers enter at guardAccess, which leads through ensureLoaded to the
// class's loadImage; requestImage is the loader for classes that fetch their image from the
// server. Images also arrive behind references in a stream, through takePackedImage. At the last
// release the subscribers are told first, and the destructor then detaches them and leaves the
// cache.
ORB_proxy::ORB_proxy() = default;

ORB_proxy::ORB_proxy(const OBID& id, int state) : obid_(id), state_(state) {
    enterCache();
}

ORB_proxy::ORB_proxy(const InterfaceDescriptor& descriptor, int user1, int user2)
    : obid_(String(descriptor.className), static_cast<unsigned>(user1),
            static_cast<unsigned>(user2)),
      state_(loaded) {
    enterCache();
}

ORB_proxy::ORB_proxy(const InterfaceDescriptor& descriptor, const OBID& id)
    : obid_(id), state_(loaded) {
    // With a first user word of 0 the identifier keeps its own class name. The name must be
    // settled before enterCache, as the cache finds proxies by identifier.
    if (obid_.user1 != 0)
        obid_.className = String(descriptor.className);
    enterCache();
}

ORB_proxy::~ORB_proxy() {
    // Relies on detach shortening the list through removeSubscriber; the count is read afresh each
    // round.
    while (subscribers_.count() > 0)
        subscribers_.last()->detach(this);
    leaveCache();
}

// The deletion that follows finds the proxy in the cache and in the sets of
// its subscribers: their slots are fetched while the subscribers are told
// and the derived parts go.
void ORB_proxy::released() {
    // Lifts the count from 0 to 1, so the reference made by notifySubscribers goes to 2 and back
    // to 1. Without it that reference would fall back to 0 and run released again.
    reference();
    ORB_admin* admin = cached_ ? ORB_admin::current() : nullptr;
    if (admin != nullptr)
        admin->objectCache().prefetch(obid_);
    for (int i = 0; i < subscribers_.count(); ++i)
        subscribers_[i]->prefetchEntry(this);
    notifySubscribers(&Subscriber::proxyReleased);
}

void* ORB_proxy::castTo(const std::type_info& type) {
    return RTTI::castThrough<ORB_proxy, RTTI>(this, type);
}

void* ORB_proxy::isA(const std::type_info& type) {
    return castTo(type);
}

void ORB_proxy::bind(const OBID& id, int state) {
    // Has to come before obid_ changes, while the proxy still carries the identifier it was
    // entered under.
    leaveCache();
    obid_ = id;
    state_ = state;
    enterCache();
}

void ORB_proxy::enterCache() {
    cached_ = ORB_admin::instance().objectCache().enter(this);
}

// Only the proxy's own entry is removed: a second proxy bound to an identifier
// that another one holds never entered the cache.
void ORB_proxy::leaveCache() {
    if (!cached_)
        return;
    cached_ = false;
    // current() and not instance(): a proxy that outlives the administration must not bring a new
    // one into being.
    if (ORB_admin* admin = ORB_admin::current())
        admin->objectCache().leave(this);
}

void ORB_proxy::markDestroyed() {
    // Set before the subscribers are told, so they see the final state and a markChanged during
    // the calls stays silent.
    state_ = destroyed;
    notifySubscribers(&Subscriber::objectDestroyed);
}

void ORB_proxy::markChanged() {
    if (state_ != destroyed)
        notifySubscribers(&Subscriber::objectChanged);
}

void ORB_proxy::addSubscriber(Subscriber* subscriber) {
    subscribers_.insertFirst(subscriber);
}

void ORB_proxy::removeSubscriber(Subscriber* subscriber) {
    subscribers_.remove(subscriber);
}

void ORB_proxy::notifySubscribers(void (Subscriber::*operation)(const ORB_object&)) {
    ORB_object self(this);
    for (int i = 0; i < subscribers_.count(); ++i)
        (subscribers_[i]->*operation)(self);
}

void ORB_proxy::ensureLoaded() {
    if (state_ == destroyed) {
        currentExceptionHandler().add(ERROR, 120064) << obid_.text();
        return;
    }
    const MessageMark before;
    // The default loadImage returns the state unchanged, so a class without a loader stays at 3,
    // for example, and gets ERROR 120010.
    state_ = loadImage();
    // Messages pending from before tell nothing of this load, and a note
    // on its reply tells no failure.
    if (state_ != loaded && !before.anyErrorSince())
        currentExceptionHandler().add(ERROR, 120010);
}

void ORB_proxy::guardAccess() {
    // The default imageState answers 1 again, which is not loaded either, so such a proxy goes on
    // to ensureLoaded.
    if (state_ == noImage)
        state_ = imageState();
    if (state_ != loaded)
        ensureLoaded();
}

int ORB_proxy::requestImage(const InterfaceDescriptor& descriptor) {
    PackedObject image(1);
    ImageRequest request(obid_, descriptor, image);
    const MessageMark mark;
    if (request.invoke(0) == 0 && !mark.anyErrorSince()) {
        unpack(image);
        // Asked after unpack, because reading the sections can itself fail the image.
        state_ = image.failed() ? notLoaded : loaded;
    }
    return state_;
}

Implementation* ORB_proxy::implementation() const {
    ORB_admin* admin = ORB_admin::current();
    return admin ? admin->knownImplementation(obid_.user1) : nullptr;
}

void ORB_proxy::pack(PackedObject&) {
    if (Implementation* imp = implementation())
        imp->proxyImaged(this);
}

void ORB_proxy::unpack(PackedObject&) {
    if (Implementation* imp = implementation())
        imp->proxyImaged(this);
}

void ORB_proxy::marshalReference(ORB_ostream& s) {
    if (s.failed())
        return;
    s << obid_;
    if (!s.packsImages())
        return;
    // Written even when it stays empty: the reader expects an image after each identifier on such
    // streams and would otherwise take the next value for one.
    PackedObject image(0);
    if (s.needsImage(obid_)) {
        Implementation* imp = implementation();
        if (imp && imp->localView()) {
            pack(image);
            s.notePacked(obid_);
        }
    }
    if (image.failed())
        s.setFail();
    else
        s << image;
}

void ORB_proxy::takePackedImage(ORB_istream& s, ORB_proxy* target) {
    if (s.failed() || !s.packsImages())
        return;
    PackedObject image(1);
    viewImage(s, image);
    // An empty image says nothing about the object, so the target keeps its state, a stale 3
    // included.
    if (target == nullptr || s.failed() || image.unreadCount() == 0)
        return;
    target->unpack(image);
    target->state_ = image.failed() ? notLoaded : loaded;
}
