// The broker administration: its lifetime, the bindings and the tables of
// known implementations.
#include "orb/ORB_admin.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/AddrBook.h"
#include "orb/BindingDef.h"
#include "orb/BrokerImplementation.h"
#include "orb/BrokerServiceInterfaces.h"
#include "orb/ImpDescriptor.h"
#include "orb/Implementation.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/OBID.h"
#include "orb/ObjectImplementation.h"
#include "orb/Policy.h"
#include "orb/SharedImplementation.h"

namespace {

// Turns implementation ids, class names and interface descriptors into the objects that serve
// them, within one administration per process. A lookup tries a one-entry memory, then the tables
// and, for implementations, the broker, whose answer createImplementation enters in the remote
// table. bindAll has to run before anything that must ask the broker, because the Broker handle
// stays nil until bindBroker succeeds. The memories must never outlive what they were read from:
// changes to the implementation tables clear lastRemoteKnown_, and bindFactories resets those of
// the bindings.
ORB_admin* theAdmin = nullptr;

// The broker's well-known identifier: implementation 1, version 1.
const char* const brokerIdText = "Broker:UVyGGcC6BrV8AAAAAAAEAAQAAAAAA";
// The name server's: implementation 2, version 1.
const char* const nameServerIdText = "NameServer:UwAnILC.pcrIAAAAAAAIAAQAAAAAA";

OBID& theBrokerId() {
    // Kept outside the administration, so the static brokerId() answers without making one, and
    // the value stays after destroyInstance.
    static OBID id;
    return id;
}

// An implementation id is its own hash.
int32_t hashImplementationId(const uint32_t& id) {
    return static_cast<int32_t>(id);
}

int32_t hashClassName(const String& name) {
    return hashString(name.chars());
}

} // namespace

ORB_admin::ORB_admin()
    : bindings_(hashClassName, 2), local_(hashImplementationId, 2),
      remote_(hashImplementationId, 2) {}

// The implementations go first, and with them their connections, which still
// mark the proxies they watched stale; the cache then lets go of every proxy
// (ObjectCache's destructor), which is not deleted.
ORB_admin::~ORB_admin() {
    lastRemoteKnown_ = false;
    // Mode 2 deletes the values along with the entries, mode 1 drops the entries alone: the remote
    // table owns its implementations, the local one does not.
    remote_.clear(2);
    local_.clear(1);
}

ORB_admin& ORB_admin::instance() {
    if (theAdmin == nullptr)
        theAdmin = new ORB_admin;
    return *theAdmin;
}

ORB_admin* ORB_admin::current() {
    return theAdmin;
}

void ORB_admin::destroyInstance() {
    ORB_admin* admin = theAdmin;
    if (admin == nullptr)
        return;
    // theAdmin is cleared only after the delete, so code run by the destructor still gets this
    // object from current(), and instance() does not make a second one meanwhile.
    delete admin;
    theAdmin = nullptr;
}

void ORB_admin::bindFactories() {
    // Answers remembered from the old bindings go before the new ones are entered, a remembered
    // null of bindingOfClass included. bindings_ itself is not emptied: a name already there stays
    // unless it is put again.
    descriptorBindings_.clear();
    lastDescriptor_ = nullptr;
    lastDescriptorBinding_ = nullptr;
    classBindingKnown_ = false;
    lastClassName_ = String();
    cache_.forgetRecent();
    for (BindingDef* b = registeredBindings(); b != nullptr; b = b->next)
        bindings_.put(String(b->descriptor->className), b);
}

BindingDef* ORB_admin::bindingOf(const InterfaceDescriptor& descriptor) {
    // Descriptors are compared by address. The memory starts as null, which no reference can
    // match, so the first call always goes on to the tables.
    if (&descriptor == lastDescriptor_)
        return lastDescriptorBinding_;
    BindingDef* binding = nullptr;
    const auto known = descriptorBindings_.find(&descriptor);
    if (known != descriptorBindings_.end()) {
        binding = known->second;
    } else {
        binding = bindings_.find(String(descriptor.className));
        // A miss is not remembered, so an unbound class is searched by name again on the next
        // call.
        if (binding == nullptr)
            return nullptr;
        descriptorBindings_.emplace(&descriptor, binding);
    }
    lastDescriptor_ = &descriptor;
    lastDescriptorBinding_ = binding;
    return binding;
}

// Names are compared by buffer, not by text: equal text in another buffer merely costs a search. A
// missing binding is remembered too, which is why a flag, and not a null pointer, tells whether an
// answer is held.
BindingDef* ORB_admin::bindingOfClass(const String& className) {
    // The name is kept, so a buffer it shares cannot change under it.
    if (!classBindingKnown_ || className.buffer() != lastClassName_.buffer()) {
        classBindingKnown_ = true;
        lastClassName_ = className;
        lastClassBinding_ = bindings_.find(className);
    }
    return lastClassBinding_;
}

// Every image asks for the implementation of its proxy, nearly always the
// same one.
Implementation* ORB_admin::knownImplementation(uint32_t id) const {
    // Ids with an in-process entry return before the memory is written, so a hit needs no look at
    // local_.
    if (lastRemoteKnown_ && lastRemoteId_ == id)
        return lastRemote_;
    if (Implementation* local = local_.find(id))
        return local->localView();
    // A null is remembered as well, so repeated questions about an unknown id skip both tables
    // until one of them changes.
    lastRemote_ = remote_.find(id);
    lastRemoteId_ = id;
    lastRemoteKnown_ = true;
    return lastRemote_;
}

int ORB_admin::bindAll() {
    // Keeps every broker-service interface in the program, registered.
    BrokerServiceInterfaces();
    bindFactories();
    return bindBroker();
}

const OBID& ORB_admin::brokerId() {
    return theBrokerId();
}

NameServer ORB_admin::nameServer() {
    if (!nameServerBound_) {
        // Set before the parse, so a malformed text is tried once and the handle then stays as
        // constructed.
        nameServerBound_ = true;
        OBID id;
        if (id.parse(nameServerIdText) == 0)
            nameServer_ = id;
    }
    return nameServer_;
}

int ORB_admin::bindBroker() {
    OBID id;
    if (id.parse(brokerIdText) != 0) {
        currentExceptionHandler().add(FATAL, 120019);
        return -1;
    }
    theBrokerId() = id;
    ImpDescriptor fixed(id.user1, "cv_broker", "localhost", "udp", brokerPolicy, 1, -1, 0, 0, 4, 10,
                        5, 10, 0);
    // Entered before the handle is bound: without this entry, implementation() for the broker's
    // own id would have to ask the broker itself.
    createImplementation(fixed);
    broker_ = theBrokerId();
    return 0;
}

Implementation* ORB_admin::createImplementation(const ImpDescriptor& descriptor) {
    Implementation* made = nullptr;
    switch (descriptor.policy) {
    case sharedPolicy:
    case externalPolicy:
        made = new SharedImplementation(descriptor);
        break;
    case unsharedPolicy:
        made = new ObjectImplementation(descriptor);
        break;
    case permethodPolicy:
        currentExceptionHandler().add(ERROR, 120012);
        return nullptr;
    case brokerPolicy:
        made = new BrokerImplementation(descriptor);
        break;
    default:
        return nullptr;
    }
    // Whatever the remote table held under this id is deleted here, so pointers to an earlier
    // implementation of the id end with this call.
    enterImplementation(made);
    return made;
}

int ORB_admin::getAddrFor(const String& host, const OBID& id, int methodIndex,
                          const String& protocol, AddrDescriptor& descriptor) {
    AddrBook book(host, brokerId());
    return book.getAddrFor(id, methodIndex, protocol, descriptor);
}

namespace {
// Whether a broker was asked and gave no answer: its call posted an error
// since the mark, and that is said rather than that the broker does not
// know what was asked for.
bool brokerSilent(const Broker& broker, const MessageMark& mark) {
    // A nil broker was never asked, so it does not count as silent, whatever messages were posted.
    return !broker.isNil() && mark.anyErrorSince();
}
} // namespace

Implementation* ORB_admin::implementation(uint32_t id) {
    if (Implementation* known = knownImplementation(id))
        return known;
    ImpDescriptor descriptor;
    // Taken before the broker is called, so that messages already pending are not blamed on it.
    const MessageMark mark;
    Broker b = broker();
    int answer = b.isNil() ? -1 : b->getImpById(id, descriptor);
    if (answer < 0) {
        // The mark is read while the arguments are evaluated, before add posts, so this error
        // cannot count as the broker's. The id is split for the text: 0x00020001 gives number 2
        // and version 1.
        currentExceptionHandler().add(ERROR, brokerSilent(b, mark) ? 120137 : 120071)
            << (id >> 16) << (id & 0xFFFF);
        currentExceptionHandler().add(ERROR, 120033);
        return nullptr;
    }
    return createImplementation(descriptor);
}

Implementation* ORB_admin::implementationOf(const OBID& id) {
    return implementation(id.user1);
}

Implementation* ORB_admin::remoteImplementation(const OBID& id) const {
    return remote_.find(id.user1);
}

Implementation* ORB_admin::localImplementation(const OBID& id) const {
    return local_.find(id.user1);
}

namespace {
Implementation* namedIn(const Dictionary<uint32_t, Implementation>& table, const String& name) {
    // The tables are keyed by id, so a name needs a walk over the entries; the first match is
    // answered when several share the name.
    DictIter<uint32_t, Implementation> it(table);
    for (auto* entry = it.first(); entry != nullptr; entry = it.next())
        if (entry->value->name == name)
            return entry->value;
    return nullptr;
}
} // namespace

Implementation* ORB_admin::implementationNamed(const String& name) {
    // Remembers which table held the match, because dropFrom must take the entry out of that same
    // one.
    Dictionary<uint32_t, Implementation>* table = &remote_;
    Implementation* found = namedIn(remote_, name);
    if (found == nullptr) {
        table = &local_;
        found = namedIn(local_, name);
    }
    ImpDescriptor descriptor;
    const MessageMark mark;
    Broker b = broker();
    // Before the broker is bound there is nobody to ask: what is known
    // stands.
    if (b.isNil() && found != nullptr)
        return found;
    int answer = b.isNil() ? -1 : b->getImpByName(name, descriptor);
    if (answer < 0) {
        if (found != nullptr)
            dropFrom(*table, found);
        currentExceptionHandler().add(ERROR, brokerSilent(b, mark) ? 120136 : 120072) << name;
        currentExceptionHandler().add(ERROR, 120033);
        return nullptr;
    }
    if (found != nullptr) {
        // A differing host counts only when the broker fixes it: with "a" known and "b" reported,
        // the implementation is kept without the hostFixed flag and replaced with it.
        bool moved =
            (descriptor.flags & ImpDescriptor::hostFixed) && found->host() != descriptor.host;
        if (found->id == descriptor.id && found->policy == descriptor.policy && !moved)
            return found;
        // Needed when the id differs: createImplementation replaces only what is held under the
        // new id, so the old entry would remain under its old one and still answer to the name.
        dropFrom(*table, found);
    }
    return createImplementation(descriptor);
}

void ORB_admin::dropFrom(Dictionary<uint32_t, Implementation>& table, Implementation* imp) {
    lastRemoteKnown_ = false;
    uint32_t id = imp->id;
    // The entry goes only if it still names this implementation, and goes before the delete, so a
    // lookup made by the destructor does not find the dying object. Mode 1 leaves the value to the
    // delete below.
    if (table.find(id) == imp)
        table.remove(id, 1);
    delete imp;
}

void ORB_admin::enterImplementation(Implementation* implementation) {
    lastRemoteKnown_ = false;
    Implementation* previous = remote_.find(implementation->id);
    remote_.put(implementation->id, implementation);
    // Entering the same pointer again must not delete it. The put came first, so the table no
    // longer names the old implementation while its destructor runs.
    if (previous != implementation)
        delete previous;
}

void ORB_admin::enterLocalImplementation(Implementation* implementation) {
    // The id may be remembered as remote or unknown, and the in-process entry has to win from now
    // on.
    lastRemoteKnown_ = false;
    local_.put(implementation->id, implementation);
}

int ORB_admin::dropImplementation(uint32_t id) {
    // Otherwise the memory could still hand out the implementation that the removal deletes.
    lastRemoteKnown_ = false;
    if (!remote_.remove(id, 2)) {
        currentExceptionHandler().add(ERROR, 120070) << (id >> 16) << (id & 0xFFFF);
        currentExceptionHandler().add(ERROR, 120033);
        return -1;
    }
    return 0;
}
