// `RefCounted`, the base of objects shared through counted references (the
// broker's client proxies and what derives from them). Holders take a
// reference with `reference` and give it back with `release`; releasing the
// last one lets the object react in `released` and then deletes it.
// Single-threaded: the count is a plain int.
#pragma once

#include <cstdint>

class RefCounted {
public:
    RefCounted() = default;
    // A copy is a new object: nobody holds a reference to it yet.
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted();

    void reference() { ++count_; }
    // Drops one reference; when it was the last, calls `released` and
    // deletes the object, which the caller must not use afterwards.
    // Releasing an object that holds no reference is a caller error: the
    // count goes negative and the object stays.
    void release();

    int32_t referenceCount() const { return count_; }

protected:
    // Called once, when the last reference is released, before deletion
    // (derived classes unregister themselves here).
    virtual void released();

private:
    int32_t count_ = 0;
};
