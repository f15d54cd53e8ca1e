// The definition objects that a scripted database makes while it reads a
// file: script objects of their registered class (plain native ones when
// the class is not registered), held, so that only the database deletes
// them.
#pragma once

#include <utility>

template <class Wrapper, class... Fields> auto* databaseObject(Fields&&... fields) {
    using Native = typename Wrapper::NativePart;
    if (Wrapper::tclClass == nullptr)
        return static_cast<Native*>(new Native(std::forward<Fields>(fields)...));
    Wrapper* made = Wrapper::makeWrapper(Wrapper::tclClass, std::forward<Fields>(fields)...);
    made->hold();
    return static_cast<Native*>(made);
}
