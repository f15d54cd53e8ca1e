// The registration list of the proxy factories, the generic interface and
// the look-up of the one proxy of an identifier.
#include "orb/BindingDef.h"

#include "foundation/ExceptionHandler.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_proxy.h"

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

void* findOrCreateProxy(const InterfaceDescriptor& descriptor, const OBID& id) {
    if (id.isNil())
        return nullptr;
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
    return proxy->isA(*binding->proxyType);
}

ORB_proxy* findCachedProxy(const OBID& id) {
    ORB_admin* admin = ORB_admin::current();
    return admin ? admin->objectCache().find(id) : nullptr;
}
