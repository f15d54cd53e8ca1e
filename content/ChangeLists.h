// The walks over a change list, shared by every content and the property
// editing context: the rule that enters an object, the filling of a save
// sequence, and the emptying after a save and when the changes are dropped.
#pragma once

#include "foundation/CVList.h"
#include "orb/ORB_Sequence.h"

// Takes every element out of the list, from the last, and hands it to `each`
// once it is out, so that destroying it cannot disturb the walk.
template <class T, class F> void drainFromLast(CVList<T>& list, F each) {
    while (!list.isEmpty()) {
        T* element = list.last();
        list.removeLast();
        each(element);
    }
}

// Deletion records go; live objects keep their states.
template <class T> void dropRecords(CVList<T>& list) {
    drainFromLast(list, [](T* element) {
        if (element->state == 2)
            delete element;
    });
}

// Deletion records go; the others are unchanged again.
template <class T> void settle(CVList<T>& list) {
    drainFromLast(list, [](T* element) {
        if (element->state == 2)
            delete element;
        else
            element->setState(0);
    });
}

// The change-state rule of every leaf: a created object stays created until
// it is saved, and an unchanged one that changes joins `changes` (null when
// the object has none). Answers whether the state changed.
template <class T> bool applyChangeRule(T* self, int& state, int newState, CVList<T>* changes) {
    if (newState == state || (state == 1 && newState != 0))
        return false;
    if (state == 0 && changes)
        changes->append(self);
    state = newState;
    return true;
}

// Appends a value of each element of the change list, from the last.
template <class T> void fillFromLast(ORB_Sequence<T>& values, const CVList<T>& changes) {
    if (changes.isEmpty())
        return;
    values.reserve(changes.count());
    for (int i = changes.count() - 1; i >= 0; --i)
        values.at(values.count, 1) = *changes[i];
}
