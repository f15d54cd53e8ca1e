// `TclREWrapper<Self, Native>`, the shape of the reverse-engineering script
// classes: the native class first and `TclObject` second, one object. Its
// destruction runs the script destructor, then the `TclObject` part goes,
// then the native part, which detaches it from the model. Not collectable.
#pragma once

#include "foundation/String.h"
#include "script/TclClass.h"
#include "script/TclGCObject.h"
#include "script/TclObject.h"

#include <typeinfo>
#include <utility>

template <class Self, class Native> class TclREWrapper : public Native, public TclObject {
public:
    template <class... Args>
    TclREWrapper(TclClass* cls, const char* objectName, Args&&... args)
        : Native(std::forward<Args>(args)...), TclObject(cls, objectName) {}
    ~TclREWrapper() override { runDestructor(this); }

    const std::type_info& typeInfo() const override { return typeid(Self); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Self, Native>(static_cast<Self*>(this), type);
    }

    // A new object of `cls`, named from the class's name.
    template <class... Args> static Self* make(TclClass* cls, Args&&... args) {
        const String objectName = TclGCObject::generateName(cls->name());
        return new Self(cls, objectName.chars(), std::forward<Args>(args)...);
    }
    // What native code makes once the class is registered: an object of the
    // registered class, promoted as the class says.
    template <class... Args> static Native* makeRegistered(Args... args) {
        Self* made = make(tclClass, args...);
        selfPromote(made);
        return made;
    }

    // The registered class, written once by the registration.
    static inline TclClass* tclClass = nullptr;
};
