// The registration list of the proxy factories, the generic interface and
// the look-up of the one proxy of an identifier.
#include "orb/BindingDef.h"

#include <cstring>

#include "foundation/ExceptionHandler.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_proxy.h"
#include "orb/ORB_streamBase.h"
#include "orb/OBID.h"
#include "orb/XdrWord.h"

namespace {

// Constant-initialised, so registrations made by static initialisers of any
// module find it ready.
BindingDef* registrationList = nullptr;

ORB_proxy* makeGenericProxy(const OBID& id) {
    return new ORB_proxy(id, ORB_proxy::noImage);
}

} // namespace

const InterfaceDescriptor genericInterface = {"ORB_class", "ORB", 0, nullptr};

int registerProxyFactory(const InterfaceDescriptor& descriptor, const std::type_info& proxyType,
                         ProxyFactory factory) {
    registrationList = new BindingDef{factory, &descriptor, &proxyType, registrationList};
    return 1;
}

namespace {
[[maybe_unused]] const int genericRegistered =
    registerProxyFactory(genericInterface, typeid(ORB_proxy), makeGenericProxy);
} // namespace

BindingDef* registeredBindings() {
    return registrationList;
}

BindingDef* findBinding(const String& className) {
    return ORB_admin::instance().bindings().find(className);
}

ProxyFactory replaceProxyFactory(const InterfaceDescriptor& descriptor, ProxyFactory factory) {
    BindingDef* binding = findBinding(String(descriptor.className));
    if (binding == nullptr) {
        currentExceptionHandler().add(ERROR, 120032);
        return nullptr;
    }
    ProxyFactory previous = binding->factory;
    binding->factory = factory;
    return previous;
}

namespace {

// findOrCreateProxy, giving the proxy found or made as well.
void* lookUp(const InterfaceDescriptor& descriptor, const OBID& id, ORB_proxy*& found) {
    ORB_admin& admin = ORB_admin::instance();
    BindingDef* binding = admin.bindingOf(descriptor);
    if (binding == nullptr) {
        currentExceptionHandler().add(ERROR, 120044) << descriptor.name;
        currentExceptionHandler().add(ERROR, 120043) << id.text();
        return nullptr;
    }
    ORB_proxy* proxy = admin.objectCache().find(id);
    if (proxy == nullptr) {
        BindingDef* own = admin.bindingOfClass(id.className);
        if (own == nullptr)
            own = binding;
        if (own->factory == nullptr)
            currentExceptionHandler().add(ERROR, 120046) << id.text();
        else
            proxy = own->factory(id);
        if (proxy == nullptr) {
            currentExceptionHandler().add(ERROR, 120043) << id.text();
            return nullptr;
        }
    }
    // A proxy the caller cannot take stays cached without references, so that
    // a handle of its own class finds it; the cache deletes such proxies when
    // it goes.
    found = proxy;
    return proxy->isA(*binding->proxyType);
}

} // namespace

void* findOrCreateProxy(const InterfaceDescriptor& descriptor, const OBID& id) {
    if (id.isNil())
        return nullptr;
    ORB_proxy* found = nullptr;
    return lookUp(descriptor, id, found);
}

namespace {

// The bytes of an identifier lying whole in the decoding window (three
// numbers, the class name, two user words) and their length, or null.
const uint8_t* identifierInWindow(const XdrEngine& engine, uint32_t& length) {
    const uint8_t* head = engine.peek(16);
    if (head == nullptr)
        return nullptr;
    const uint32_t name = readXdrWord(head + 12);
    if (name > ObjectCache::recentBytes)
        return nullptr;
    length = 24 + name + XdrEngine::padding(name);
    return engine.peek(length);
}

// The nil identifier: every word zero but the second user word, which
// OBID::isNil does not look at.
bool nilIdentifier(const uint8_t* bytes, uint32_t length) {
    static const uint8_t zeros[20] = {};
    return length == 24 && std::memcmp(bytes, zeros, sizeof zeros) == 0;
}

} // namespace

int readReference(ORB_istream& s, const InterfaceDescriptor& descriptor, void*& proxy) {
    if (!s.good())
        return 0;
    // Equal bytes are an equal identifier, and the recent entry's proxy is
    // still the cached one of it.
    uint32_t length = 0;
    const uint8_t* bytes = identifierInWindow(s.engine(), length);
    ORB_admin* admin = ORB_admin::current();
    if (bytes != nullptr) {
        if (nilIdentifier(bytes, length)) {
            s.engine().viewOpaque(length);
            proxy = nullptr;
            return 1;
        }
        // An identifier not recalled is looked up in the cache next.
        if (admin != nullptr)
            admin->objectCache().prefetch(bytes);
        if (void* seen = admin != nullptr ? admin->objectCache().recall(descriptor, bytes, length) : nullptr) {
            s.engine().viewOpaque(length);
            proxy = seen;
            return 2;
        }
    }
    OBID id;
    s >> id;
    if (!s.good())
        return 0;
    if (id.isNil()) {
        proxy = nullptr;
        return 1;
    }
    ORB_proxy* found = nullptr;
    proxy = lookUp(descriptor, id, found);
    // A factory may give a proxy of another identifier.
    if (bytes != nullptr && proxy != nullptr && found->obid() == id)
        ORB_admin::instance().objectCache().remember(descriptor, bytes, length, found, proxy);
    return 2;
}

ORB_proxy* findCachedProxy(const OBID& id) {
    ORB_admin* admin = ORB_admin::current();
    return admin ? admin->objectCache().find(id) : nullptr;
}
