// Counted references: taking and dropping counts, and the ways to a proxy
// from an identifier or its text.
#include "orb/ORB_object.h"

#include "foundation/ExceptionHandler.h"
#include "orb/BindingDef.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/ORB_proxy.h"

namespace {

// Keeps the counts of proxies balanced for generic references: a constructor takes one on the
// proxy it stores, the destructor drops it, and every assignment ends in the ORB_proxy* form,
// which swaps the two. Identifiers, whether given, parsed from text or newly made, become proxies
// through genericProxyOf. A null proxy is the nil reference, which take and drop pass over.
ORB_proxy* genericProxyOf(const OBID& id) {
    return static_cast<ORB_proxy*>(findOrCreateProxy(genericInterface, id));
}

void take(ORB_proxy* proxy) {
    if (proxy)
        proxy->reference();
}

void drop(ORB_proxy* proxy) {
    if (proxy)
        proxy->release();
}

} // namespace

ORB_object::ORB_object(ORB_proxy* proxy) : proxy_(proxy) {
    take(proxy_);
}

ORB_object::ORB_object(const ORB_object& other) : proxy_(other.proxy_) {
    take(proxy_);
}

ORB_object::~ORB_object() {
    drop(proxy_);
}

ORB_object::ORB_object(const OBID& id) : proxy_(genericProxyOf(id)) {
    take(proxy_);
}

ORB_object::ORB_object(const String& text) {
    OBID id;
    if (id.parse(text) != 0) {
        // proxy_ keeps its null initializer, so the destructor has no count to drop.
        currentExceptionHandler().add(ERROR, 120015) << text;
        return;
    }
    proxy_ = genericProxyOf(id);
    take(proxy_);
}

ORB_object::ORB_object(const InterfaceDescriptor& descriptor, int user1, int user2)
    : proxy_(genericProxyOf(OBID(String(descriptor.className), static_cast<unsigned>(user1),
                                 static_cast<unsigned>(user2)))) {
    take(proxy_);
}

ORB_object::ORB_object(int user1, int user2) : ORB_object(genericInterface, user1, user2) {}

ORB_object& ORB_object::operator=(const ORB_object& other) {
    return *this = other.proxy_;
}

ORB_object& ORB_object::operator=(ORB_proxy* proxy) {
    take(proxy);
    drop(proxy_);
    proxy_ = proxy;
    return *this;
}

ORB_object& ORB_object::operator=(const OBID& id) {
    return *this = genericProxyOf(id);
}

void* ORB_object::castTo(const std::type_info& type) const {
    return proxy_ ? proxy_->isA(type) : nullptr;
}

String ORB_object::text() const {
    return proxy_ ? proxy_->obid().text() : nilOBID().text();
}

ORB_proxy* ORB_object::use() const {
    // Only state 1 is settled here. A stale image (state 3) is passed on as it is and loaded
    // later, when a reader runs guardAccess.
    if (proxy_ && proxy_->state() == ORB_proxy::noImage)
        proxy_->setState(proxy_->imageState());
    return proxy_;
}
