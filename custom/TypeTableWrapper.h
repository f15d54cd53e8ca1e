// `TypeTableWrapper`, the shape of the script classes of the type tables and
// the knowledge databases: each derives from its native class (built from
// the constructor's further arguments) and from `TclObject`, answers
// casts for itself and its native part, and runs the script destructor and
// deletes its command before its native part goes. None is collectable,
// although their names are generated ones. An answer object is held by the
// table that made it, so that a script cannot delete what the table still
// returns.
#pragma once

#include "custom/NativeHold.h"
#include "foundation/String.h"
#include "script/TclClass.h"
#include "script/TclGCObject.h"
#include "script/TclObject.h"

#include <utility>

template <class Self, class Native>
class TypeTableWrapper : public Native, public TclObject, public NativeHold {
public:
    using NativePart = Native;

    template <class... NativeArguments>
    TypeTableWrapper(TclClass* cls, const char* objectName, NativeArguments&&... arguments)
        : Native(std::forward<NativeArguments>(arguments)...), TclObject(cls, objectName) {}
    ~TypeTableWrapper() override { runDestructor(this); }

    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Self, Native>(static_cast<Self*>(this), type);
    }

    // A new object of the class, named "@", the class name, a counter and
    // "&", promoted as the class says.
    template <class... NativeArguments>
    static Self* makeWrapper(TclClass* cls, NativeArguments&&... arguments) {
        const String objectName = TclGCObject::generateName(cls->name());
        auto* made =
            new Self(cls, objectName.chars(), std::forward<NativeArguments>(arguments)...);
        selfPromote(made);
        return made;
    }
    // An answer object of a table, held by it: the script object when its
    // class is registered, else a plain native one.
    static Native* makeAnswer() {
        if (Self::tclClass == nullptr)
            return new Native;
        Self* made = makeWrapper(Self::tclClass);
        made->hold();
        return made;
    }
};
