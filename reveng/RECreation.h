// `RECreation<T, Args...>`, the one place where native code makes a model
// object of class T. The registration of the scripting classes fills the
// slot, and from then on every such object is made as its scriptable
// subclass; while the slot is empty the plain native object is made.
#pragma once

template <class T, class... Args> class RECreation {
public:
    using Maker = T* (*)(Args...);

    static T* create(Args... args) { return slot ? slot(args...) : new T(args...); }

    static inline Maker slot = nullptr;
};
