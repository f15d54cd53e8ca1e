// ORB_proxy: the one client-side representative of a remote object.
//
// A proxy carries the object's identifier, its image state and the list of
// subscribers that watch it. It is found through the object cache of
// ORB_admin, which it enters when it is bound to an identifier and leaves when
// it is destroyed; its life is that of the counted references to it. The
// generated proxy classes derive from it (virtually, so every proxy holds one
// ORB_proxy part) and add the cached fields of the object's state image.
//
// Image states:
//   0 not bound (made by the default constructor, before bind);
//   1 no image of its own (the plain proxy of an identifier whose class has no
//     registered factory; references replace it by imageState before use);
//   2 image loaded and current;
//   3 image not loaded or stale;
//   4 the object was destroyed on the server.
#pragma once

#include <typeinfo>

#include "foundation/RTTI.h"
#include "foundation/RefCounted.h"
#include "orb/OBID.h"
#include "orb/ProxySubscribers.h"

class Implementation;
class ORB_istream;
class ORB_object;
class ORB_ostream;
class PackedObject;
class Subscriber;
struct InterfaceDescriptor;

class ORB_proxy : public virtual RTTI, public virtual RefCounted {
public:
    enum ImageState { notBound = 0, noImage = 1, loaded = 2, notLoaded = 3, destroyed = 4 };

    // Nil identifier, state 0, not cached.
    ORB_proxy();
    // The identifier and state given; enters the cache.
    ORB_proxy(const OBID& id, int state);
    // A proxy for a new object: a new identifier of the descriptor's class with
    // the two user words, state 2, cached.
    ORB_proxy(const InterfaceDescriptor& descriptor, int user1, int user2);
    // The identifier given, state 2, cached. An identifier that names an
    // implementation (first user word not 0) takes the descriptor's class name.
    ORB_proxy(const InterfaceDescriptor& descriptor, const OBID& id);
    ORB_proxy(const ORB_proxy&) = delete;
    ORB_proxy& operator=(const ORB_proxy&) = delete;
    // Detaches the remaining subscribers and leaves the cache. The subscribers
    // were told of the release before (see released).
    ~ORB_proxy() override;

    void* castTo(const std::type_info& type) override;
    // The proxy viewed as the class `type` describes, or null: the cast of
    // the RTTI base, which every generated proxy class extends.
    virtual void* isA(const std::type_info& type);
    // The in-process object behind the proxy: never one in this program.
    virtual void* localObject() const { return nullptr; }
    // Write and read the image. These defaults hand the proxy to the
    // implementation that serves it, so that the connection serving the
    // object watches the proxy; generated proxies run them once per image and
    // then write or read their own sections.
    virtual void pack(PackedObject& image);
    virtual void unpack(PackedObject& image);
    virtual int imageState() { return state_; }
    // Returns the state without loading; generated proxies send the image
    // request (requestImage).
    virtual int loadImage() { return state_; }
    virtual void cacheVisit() {}

    // Assigns identifier and state and enters the cache.
    void bind(const OBID& id, int state);

    const OBID& obid() const { return obid_; }
    int state() const { return state_; }
    void setState(int state) { state_ = state; }

    // State 4, then every subscriber's objectDestroyed.
    void markDestroyed();
    // Unless the state is 4, every subscriber's objectChanged.
    void markChanged();

    // Only Subscriber calls these; it keeps the matching set on its side.
    void addSubscriber(Subscriber* subscriber);
    void removeSubscriber(Subscriber* subscriber);
    const ProxySubscribers& subscribers() const { return subscribers_; }

    // Calls `operation` with a reference to this proxy on every subscriber,
    // first to last, re-reading the count after every call. The reference
    // keeps the proxy alive while a subscriber drops its own references.
    void notifySubscribers(void (Subscriber::*operation)(const ORB_object&));

    // Before a cached field is read: a destroyed object posts ERROR 120064;
    // otherwise the image is loaded, and when that fails without a message
    // of its own ERROR 120010 is posted, so that the caller always finds one.
    void ensureLoaded();
    // Run by every reader of image fields before it reads: a proxy without an
    // image of its own first takes the state it reports, and one whose image
    // is not loaded then goes through ensureLoaded. The reader reads the field
    // whatever the state; the messages tell its caller of a failure.
    void guardAccess();
    // Loads the image with one image request under the descriptor's name and
    // returns the new state (2 loaded, 3 unreadable; unchanged when the
    // request failed or brought messages).
    int requestImage(const InterfaceDescriptor& descriptor);

    // The implementation that serves the object, as far as the broker
    // administration knows it already (no lookup at the broker).
    Implementation* implementation() const;

    // The wire form of a reference: the identifier, then, on streams that
    // carry images, a packed image (empty unless the object's implementation
    // runs in this process and the stream does not carry its image yet).
    void marshalReference(ORB_ostream& s);
    // After the identifier has been read: on streams that carry images, reads
    // the packed image and unpacks it when it is not empty (state 2, or 3 when
    // it could not be read).
    void unmarshalPackedImage(ORB_istream& s) { takePackedImage(s, this); }
    // The same for a reference that got no proxy (or one of another class):
    // with a null target the image is read and dropped, so that the values
    // after it are read from their own place.
    static void takePackedImage(ORB_istream& s, ORB_proxy* target);

protected:
    // The last reference went. The subscribers are told here, while the whole
    // proxy is still alive. The count is raised by one for the notification
    // and stays raised until the deletion that follows, so that references
    // taken and dropped by subscribers cannot delete the proxy a second time.
    void released() override;

private:
    friend class ObjectCache;
    void enterCache();
    void leaveCache();

    ProxySubscribers subscribers_;
    OBID obid_;
    int state_ = notBound;
    // Whether the cache holds this proxy; cleared when the broker
    // administration (and with it the cache) goes away first.
    bool cached_ = false;
    // Which groups of the cache's recent references may name this proxy.
    uint8_t recentMarks_ = 0;
};
