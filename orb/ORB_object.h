// ORB_object: the generic counted reference to a remote object.
//
// Code never holds a proxy directly: it holds references, this one or the
// typed handles of the generated interfaces, which have the same single-pointer
// form. Every non-nil reference holds one count of its proxy; the last release
// deletes the proxy, which then leaves the object cache. There is one proxy per
// identifier, so two references to one object point to the same proxy.
#pragma once

#include <typeinfo>

#include "foundation/String.h"

class OBID;
class ORB_proxy;
struct InterfaceDescriptor;

class ORB_object {
public:
    // The nil reference.
    ORB_object() = default;
    ORB_object(ORB_proxy* proxy);
    ORB_object(const ORB_object& other);
    ~ORB_object();

    // The one proxy of the identifier (found or made through the generic
    // interface); nil for the nil identifier or when no proxy can be made.
    explicit ORB_object(const OBID& id);
    // As above for an identifier text; a malformed text posts ERROR 120015
    // (the text) and gives nil.
    explicit ORB_object(const String& text);
    // A reference to a new object: a new identifier of the descriptor's class
    // with the two user words.
    ORB_object(const InterfaceDescriptor& descriptor, int user1, int user2);
    ORB_object(int user1, int user2);

    // Each takes the new reference before releasing the old one, so that
    // assigning a reference to itself is harmless.
    ORB_object& operator=(const ORB_object& other);
    ORB_object& operator=(ORB_proxy* proxy);
    ORB_object& operator=(const OBID& id);

    // The proxy viewed as the class `type` describes, or null (also for nil).
    void* castTo(const std::type_info& type) const;
    bool refersTo(const ORB_proxy* proxy) const { return proxy_ == proxy; }
    bool operator==(const ORB_object& other) const { return proxy_ == other.proxy_; }
    bool isNil() const { return proxy_ == nullptr; }

    // The text form of the identifier; that of the nil identifier for nil.
    String text() const;

    // The proxy as it is, or null.
    ORB_proxy* proxy() const { return proxy_; }

    // The proxy for use, or null. A proxy without an image of its own
    // (state 1) first takes the state its imageState answers.
    ORB_proxy* use() const;
    ORB_proxy* operator->() const { return use(); }

private:
    ORB_proxy* proxy_ = nullptr;
};
