// The proxy factories of the remote interfaces, and the look-up that gives
// every identifier the one proxy of the most derived class it names.
//
// Every interface registers a BindingDef at static initialisation, before
// main runs; the communication start-up copies the registration list into the
// bindings of ORB_admin (ORB_admin::bindFactories), keyed by class name. When
// two registrations carry one class name, the oldest wins.
#pragma once

#include <typeinfo>

#include "foundation/String.h"

class OBID;
class ORB_istream;
class ORB_proxy;
struct InterfaceDescriptor;

// Makes a new proxy for an identifier; the proxy binds itself and enters the
// cache.
using ProxyFactory = ORB_proxy* (*)(const OBID& id);

struct BindingDef {
    ProxyFactory factory;
    const InterfaceDescriptor* descriptor;
    // The type of the interface's proxy class.
    const std::type_info* proxyType;
    // The next older registration.
    BindingDef* next;
};

// The generic interface "ORB_class" (class name "ORB", no operations): its
// factory makes a plain ORB_proxy in state 1. Every generic reference goes
// through it.
extern const InterfaceDescriptor genericInterface;

// Pushes a new registration on the process-wide list and returns 1, so that
// the call can initialise a static variable. Registrations are never freed.
int registerProxyFactory(const InterfaceDescriptor& descriptor, const std::type_info& proxyType,
                         ProxyFactory factory);

// The newest registration; the rest follow through `next`.
BindingDef* registeredBindings();

// The binding of a class name in the bindings of ORB_admin, or null.
BindingDef* findBinding(const String& className);

// Swaps the factory of a bound interface and returns the previous one; an
// interface that is not bound posts ERROR 120032 and gives null.
ProxyFactory replaceProxyFactory(const InterfaceDescriptor& descriptor, ProxyFactory factory);

// The proxy of an identifier seen as the proxy class of the descriptor's
// interface (to be converted with static_cast), or null:
// - the nil identifier gives null without a message;
// - an interface without binding posts ERROR 120044 (interface name) and
//   ERROR 120043 (identifier text);
// - an identifier not cached yet gets a new proxy from the factory of its own
//   class, or from the interface's when its class is not bound; a binding
//   without factory posts ERROR 120046, and a missing or failed factory
//   ERROR 120043 (identifier text);
// - a proxy of an unrelated class gives null without a message.
void* findOrCreateProxy(const InterfaceDescriptor& descriptor, const OBID& id);

// Reads a reference's identifier and gives, in `proxy`, what
// findOrCreateProxy gives for it: 0 when the stream was not good or the
// read failed (proxy untouched), 1 for the nil identifier (null), 2
// otherwise (null when the look-up failed); the reference's image follows.
int readReference(ORB_istream& s, const InterfaceDescriptor& descriptor, void*& proxy);

// The cached proxy of an identifier, or null (also before ORB_admin exists).
// Never makes one.
ORB_proxy* findCachedProxy(const OBID& id);
