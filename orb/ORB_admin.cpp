// The broker administration: its lifetime, the bindings and the tables of
// known implementations.
#include "orb/ORB_admin.h"

#include "foundation/ExceptionHandler.h"
#include "orb/BindingDef.h"
#include "orb/Implementation.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/OBID.h"

namespace {

ORB_admin* theAdmin = nullptr;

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
    delete admin;
    theAdmin = nullptr;
}

void ORB_admin::bindFactories() {
    for (BindingDef* b = registeredBindings(); b != nullptr; b = b->next)
        bindings_.put(String(b->descriptor->className), b);
}

Implementation* ORB_admin::knownImplementation(uint32_t id) const {
    if (Implementation* local = local_.find(id))
        return local->localView();
    return remote_.find(id);
}

Implementation* ORB_admin::implementation(uint32_t id) {
    if (Implementation* known = knownImplementation(id))
        return known;
    currentExceptionHandler().add(ERROR, 120071) << (id >> 16) << (id & 0xFFFF);
    currentExceptionHandler().add(ERROR, 120033);
    return nullptr;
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
    DictIter<uint32_t, Implementation> it(table);
    for (auto* entry = it.first(); entry != nullptr; entry = it.next())
        if (entry->value->name == name)
            return entry->value;
    return nullptr;
}
} // namespace

Implementation* ORB_admin::implementationNamed(const String& name) {
    if (Implementation* found = namedIn(remote_, name))
        return found;
    if (Implementation* found = namedIn(local_, name))
        return found;
    currentExceptionHandler().add(ERROR, 120072) << name;
    currentExceptionHandler().add(ERROR, 120033);
    return nullptr;
}

void ORB_admin::enterImplementation(Implementation* implementation) {
    Implementation* previous = remote_.find(implementation->id);
    remote_.put(implementation->id, implementation);
    if (previous != implementation)
        delete previous;
}

void ORB_admin::enterLocalImplementation(Implementation* implementation) {
    local_.put(implementation->id, implementation);
}

int ORB_admin::dropImplementation(uint32_t id) {
    if (!remote_.remove(id, 2)) {
        currentExceptionHandler().add(ERROR, 120070) << (id >> 16) << (id & 0xFFFF);
        currentExceptionHandler().add(ERROR, 120033);
        return -1;
    }
    return 0;
}
