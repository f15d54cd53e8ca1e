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

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "orb/ObjectCache.h"
#include "orb/RequestQueue.h"

class Implementation;
class OBID;
struct BindingDef;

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
    Dictionary<String, BindingDef>& bindings() { return bindings_; }

    // Copies the registration list of the proxy factories into the bindings,
    // from the newest registration to the oldest, so that of two
    // registrations of one class name the oldest wins.
    void bindFactories();

    // The implementation of an id: the in-process one's in-process view, else
    // the remote one. An id neither table knows is one the broker would be
    // asked for; until the broker is bound there is no answer: ERROR 120071
    // (number, version) and ERROR 120033, null.
    Implementation* implementation(uint32_t id);
    // The same for the identifier's first user word.
    Implementation* implementationOf(const OBID& id);
    // The two tables alone; no messages.
    Implementation* remoteImplementation(const OBID& id) const;
    Implementation* localImplementation(const OBID& id) const;
    // What the tables know of an id, in-process first, without asking
    // anybody.
    Implementation* knownImplementation(uint32_t id) const;
    // The implementation of a name, searched in the remote table, then the
    // in-process one; not found: ERROR 120072 (the name) and ERROR 120033,
    // null.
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

    // The cache comes first so that it is destroyed last: the implementations
    // and their connections still reach proxies while they go.
    ObjectCache cache_;
    RequestQueue queue_;
    Dictionary<String, BindingDef> bindings_;
    Dictionary<uint32_t, Implementation> local_;
    Dictionary<uint32_t, Implementation> remote_;
};
