// ORB_admin: the one administration object of the broker runtime in a
// process. It owns the object cache, the request queue, the factory bindings
// and the tables of known implementations for the whole run.
//
// It is made on first use and destroyed by the communication shut-down;
// destroying it deletes the implementations (and with them their
// connections) but no proxy: proxies that outlive it simply no longer have a
// cache.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "orb/Broker.h"
#include "orb/NameServer.h"
#include "orb/ObjectCache.h"
#include "orb/RequestQueue.h"

class AddrDescriptor;
class Implementation;
class OBID;
struct BindingDef;
struct ImpDescriptor;
struct InterfaceDescriptor;

class ORB_admin {
public:
    // The administration, made on first use.
    static ORB_admin& instance();
    // The administration when it exists, else null; never makes one.
    static ORB_admin* current();
    // Destroys the administration, if there is one.
    static void destroyInstance();

    ORB_admin(const ORB_admin&) = delete;
    ORB_admin& operator=(const ORB_admin&) = delete;

    ObjectCache& objectCache() { return cache_; }
    RequestQueue& requestQueue() { return queue_; }
    const Dictionary<String, BindingDef>& bindings() const { return bindings_; }
    // The binding of the descriptor's class name, or null; remembered per
    // descriptor until the bindings change, since every reference read from
    // a reply asks for it.
    BindingDef* bindingOf(const InterfaceDescriptor& descriptor);
    // The binding of a class name, or null; the last one asked for is
    // remembered, as a reply's identifiers come in runs of one class.
    BindingDef* bindingOfClass(const String& className);

    // Copies the registration list of the proxy factories into the bindings,
    // from the newest registration to the oldest, so that of two
    // registrations of one class name the oldest wins.
    void bindFactories();
    // bindFactories, then bindBroker: its result.
    int bindAll();
    // Binds the broker: its identifier from the well-known text (FATAL 120019
    // and -1 when that is malformed), its implementation from the fixed
    // descriptor (name "cv_broker", host "localhost", protocol "udp", policy
    // broker; the configuration may override them), and the Broker handle.
    int bindBroker();

    // A copy of the Broker handle (nil until bound).
    Broker broker() const { return broker_; }
    // A copy of the NameServer handle, bound on first use to the name
    // server's well-known identifier (implementation 2.1).
    NameServer nameServer();
    // The broker's identifier, nil until bound.
    static const OBID& brokerId();

    // Makes the implementation kind of the descriptor's policy and enters it
    // in the remote table under its id, replacing one held there. Policy 2
    // (per method) gives ERROR 120012 and none; a policy above 4 none.
    Implementation* createImplementation(const ImpDescriptor& descriptor);

    // Asks the broker of a host where the operation of an object is served
    // (AddrBook::getAddrFor): the broker's int answer.
    int getAddrFor(const String& host, const OBID& id, int methodIndex, const String& protocol,
                   AddrDescriptor& descriptor);

    // The implementation of an id: the in-process one's in-process view, else
    // the remote one, else one made from the broker's "getImpById" answer,
    // so that the broker is asked once per id. A negative answer (no broker
    // bound included) gives ERROR 120071 (number, version) and ERROR 120033,
    // null; a broker that gave no answer, ERROR 120137 in place of 120071.
    Implementation* implementation(uint32_t id);
    // The same for the identifier's first user word.
    Implementation* implementationOf(const OBID& id);
    // The two tables alone; no messages.
    Implementation* remoteImplementation(const OBID& id) const;
    Implementation* localImplementation(const OBID& id) const;
    // What the tables know of an id, in-process first, without asking
    // anybody.
    Implementation* knownImplementation(uint32_t id) const;
    // The implementation of a name: the broker is asked every time
    // ("getImpByName"). A negative answer drops a known implementation of
    // that name and gives ERROR 120072 (the name), or 120136 when the broker
    // gave no answer, and ERROR 120033, null. A
    // known one is kept unless the broker reports another id or policy, or
    // a fixed host other than its own; then it is replaced. Before the broker
    // is bound a known implementation is answered as it is.
    Implementation* implementationNamed(const String& name);

    // Enters an implementation in the remote table, which owns it from now
    // on; an implementation held under the same id before is deleted.
    void enterImplementation(Implementation* implementation);
    // Enters an in-process implementation (not owned).
    void enterLocalImplementation(Implementation* implementation);
    // Removes and deletes the remote implementation of an id: 0; when there is
    // none, ERROR 120070 (number, version) and ERROR 120033, -1.
    int dropImplementation(uint32_t id);

private:
    ORB_admin();
    ~ORB_admin();

    // Removes an implementation from its table and deletes it.
    void dropFrom(Dictionary<uint32_t, Implementation>& table, Implementation* imp);

    // The cache comes first so that it is destroyed last: the implementations
    // and their connections still reach proxies while they go.
    ObjectCache cache_;
    RequestQueue queue_;
    Dictionary<String, BindingDef> bindings_;
    std::unordered_map<const InterfaceDescriptor*, BindingDef*> descriptorBindings_;
    const InterfaceDescriptor* lastDescriptor_ = nullptr;
    BindingDef* lastDescriptorBinding_ = nullptr;
    bool classBindingKnown_ = false;
    String lastClassName_;
    BindingDef* lastClassBinding_ = nullptr;
    Dictionary<uint32_t, Implementation> local_;
    Dictionary<uint32_t, Implementation> remote_;
    // The last remote answer of knownImplementation, for an id that has no
    // in-process implementation; every change of the tables forgets it.
    mutable bool lastRemoteKnown_ = false;
    mutable uint32_t lastRemoteId_ = 0;
    mutable Implementation* lastRemote_ = nullptr;
    Broker broker_;
    NameServer nameServer_;
    bool nameServerBound_ = false;
};
