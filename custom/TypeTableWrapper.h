// `TypeTableWrapper`, the shape of the eight script classes of the type
// tables: each derives from its native class and from `TclObject`, answers
// casts for itself and its native part, and runs the script destructor and
// deletes its command before its native part goes. None is collectable,
// although their names are generated ones.
#pragma once

#include "foundation/String.h"
#include "script/TclClass.h"
#include "script/TclGCObject.h"
#include "script/TclObject.h"

template <class Self, class Native> class TypeTableWrapper : public Native, public TclObject {
public:
    TypeTableWrapper(TclClass* cls, const char* objectName) : TclObject(cls, objectName) {}
    ~TypeTableWrapper() override { runDestructor(this); }

    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Self, Native>(static_cast<Self*>(this), type);
    }

    // A new object of the class, named "@", the class name, a counter and
    // "&", promoted as the class says.
    static Self* makeWrapper(TclClass* cls) {
        const String objectName = TclGCObject::generateName(cls->name());
        auto* made = new Self(cls, objectName.chars());
        selfPromote(made);
        return made;
    }
    // An answer object of a table: the script object when its class is
    // registered, else a plain native one.
    static Native* makeAnswer() {
        if (Self::tclClass == nullptr)
            return new Native;
        return makeWrapper(Self::tclClass);
    }
};
