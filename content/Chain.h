// The chains of content objects: the segments of a connector, the rows of a
// matrix, the cells of a row. Every link is held as a pointer and as the
// identifier of the linked object, and changes only through `setPrevious`
// and `setNext`, which mark the object whose link changed.
#pragma once

#include "foundation/CVList.h"
#include "orb/OBID.h"

// One link of `self` set to `to`: the pointer, the identifier, the mark.
template <class T> void setLink(T* self, T*& link, OBID& linkId, T* to) {
    if (to == link)
        return;
    link = to;
    linkId = to ? to->id : OBID();
    self->setState(3);
}

// From the last element to the first: among those whose `open` neighbour is
// missing, the first met with a `preferred` neighbour, else the last met.
template <class T> T* chainEnd(const CVList<T>& members, T* T::*open, T* T::*preferred) {
    T* candidate = nullptr;
    for (int i = members.count() - 1; i >= 0; --i) {
        T* m = members[i];
        if (m->*open)
            continue;
        if (m->*preferred)
            return m;
        candidate = m;
    }
    return candidate;
}

// After a load: a link whose target does not link back is dropped, as a link
// to nothing is. Loaded links need not agree (a circle, a neighbour naming
// another one back), and the unlinking on destruction relies on both
// directions agreeing. Nothing is marked.
template <class T> void dropOneWayLinks(T* self) {
    if (self->next && self->next->previous != self) {
        self->next = nullptr;
        self->nextId = OBID();
    }
    if (self->previous && self->previous->next != self) {
        self->previous = nullptr;
        self->previousId = OBID();
    }
}

// Takes `self` out of its chain and joins its neighbours.
template <class T> void unlinkFromChain(T* self) {
    T* before = self->previous;
    T* after = self->next;
    if (before)
        before->setNext(after);
    if (after)
        after->setPrevious(before);
    self->setPrevious(nullptr);
    self->setNext(nullptr);
}

// Links the unchained `self` in front of or behind `anchor`.
template <class T> void linkNextTo(T* self, T* anchor, bool before) {
    T* outer = before ? anchor->previous : anchor->next;
    T* front = before ? outer : anchor;
    T* back = before ? anchor : outer;
    self->setPrevious(front);
    self->setNext(back);
    if (front)
        front->setNext(self);
    if (back)
        back->setPrevious(self);
}

// Moves `self` in front of (`before`) or behind `target`, a member of the
// same chain; without a target to the end (`before`) or to the front of the
// chain, whose members `members` holds in list order. A move onto the place
// `self` already has changes nothing.
template <class T> void moveInChain(T* self, T* target, bool before, const CVList<T>& members) {
    T* T::*toward = before ? &T::next : &T::previous;
    if (target == self || self->*toward == target)
        return;
    unlinkFromChain(self);
    if (target) {
        linkNextTo(self, target, before);
        return;
    }
    for (int i = 0; i < members.count(); ++i) {
        T* m = members[i];
        if (m != self && !(m->*toward)) {
            linkNextTo(self, m, !before);
            return;
        }
    }
}
