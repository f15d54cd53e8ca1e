// `componentCast`, `rttiCast` for diagram components and their labels and
// contents, with the answer remembered per most derived class. An object's
// class alone decides where (and whether) the class asked for lies in it,
// while asking its `castTo` (or `dynamic_cast`) walks the class tree; the
// layout walks ask that for every component, label and connector end several
// times over. Not for classes whose cast depends on the object, as proxies'
// does. `componentDynamicCast` is the same for `dynamic_cast`.
#pragma once

#include <cstddef>
#include <functional>
#include <typeinfo>

#include "foundation/RTTI.h"

namespace componentCasts {

// One cast per slot: of which class the object was, from where in it, and
// where the answer lay (-1: none).
struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t from = 0;
    std::ptrdiff_t to = -1;
};

template <class T, class From, class Cast> T* remembered(From* object, Known (&known)[16], Cast cast) {
    if (!object)
        return nullptr;
    const std::type_info& type = typeid(*object);
    char* whole = static_cast<char*>(dynamic_cast<void*>(object));
    const std::ptrdiff_t from = reinterpret_cast<char*>(object) - whole;
    Known& slot = known[(std::hash<const void*>()(&type) >> 3) % 16];
    if (slot.type == &type && slot.from == from)
        return slot.to < 0 ? nullptr : reinterpret_cast<T*>(whole + slot.to);
    T* answer = cast(object);
    slot.type = &type;
    slot.from = from;
    slot.to = answer ? reinterpret_cast<char*>(answer) - whole : -1;
    return answer;
}

} // namespace componentCasts

template <class T, class From> T* componentCast(From* object) {
    static componentCasts::Known known[16];
    return componentCasts::remembered<T>(object, known, [](From* o) { return rttiCast<T>(o); });
}

template <class T, class From> T* componentDynamicCast(From* object) {
    static componentCasts::Known known[16];
    return componentCasts::remembered<T>(object, known, [](From* o) { return dynamic_cast<T*>(o); });
}
