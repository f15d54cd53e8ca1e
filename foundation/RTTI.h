// `RTTI`, the common virtual base of the system's polymorphic classes. Any
// object derived from it reports its class's type descriptor and answers a
// checked cast to a named class: the object viewed as that class, or null when
// it is not one, or when the class occurs in it as two distinct parts (the
// cast would be ambiguous).
//
// Every derived class overrides `castTo` by one rule: its own descriptor
// answers the object itself; any other is asked of each direct base in
// declaration order and the answers are merged. `castThrough` is that rule:
//
//     void* castTo(const std::type_info& type) override {
//         return RTTI::castThrough<Cls, Base1, Base2>(this, type);
//     }
#pragma once

#include <typeinfo>

class RTTI {
public:
    virtual ~RTTI();

    // The descriptor of the object's most derived class.
    virtual const std::type_info& typeInfo() const;

    // The object as the class `type` describes (to be converted back with
    // static_cast to a pointer of that class), or null.
    virtual void* castTo(const std::type_info& type);

    // The one non-null answer when every non-null answer is the same
    // pointer; null when there is none or two differ.
    static void* mergeBaseCasts(void* a, void* b);
    static void* mergeBaseCasts3(void* a, void* b, void* c);
    static void* mergeBaseCasts4(void* a, void* b, void* c, void* d);
    // The same over `count` answers.
    static void* mergeBaseCastList(void* const* answers, int count);

    // The cast rule of a class `Cls` with the direct bases `Bases`.
    template <class Cls, class... Bases>
    static void* castThrough(Cls* self, const std::type_info& type) {
        static_assert(sizeof...(Bases) > 0, "a class derived from RTTI names its bases");
        if (type == typeid(Cls))
            return self;
        // The base named through a cast: clang cannot expand a pack in the
        // qualifier of "self->Bases::castTo".
        void* answers[] = {static_cast<Bases*>(self)->Bases::castTo(type)...};
        return mergeBaseCastList(answers, sizeof...(Bases));
    }
};

// `object` as a `T`, or null: the typed form of `RTTI::castTo`.
template <class T> T* rttiCast(RTTI* object) {
    return object ? static_cast<T*>(object->castTo(typeid(T))) : nullptr;
}
