// The walks that empty a change list, shared by every content: after a save
// and when the changes are dropped.
#pragma once

#include "foundation/CVList.h"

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
