// `SList<T>` and `SListIter<T>`: the typed forms of `SingleLinkedList` and its
// iterator. The list never owns its items.
#pragma once

#include "foundation/SingleLinkedList.h"

// Puts item types on the untyped list without adding any state. Each method forwards to the base
// method of the same name, which it also hides, so typed callers can pass only T pointers and
// matching iterators. Pointers come back from void* by static_cast, which is right only if they
// went in as T*; adding items through a reference to the base list bypasses that check.
template <class T> class SListIter;

template <class T> class SList : public SingleLinkedList {
public:
    SList() = default;
    // Copies get links of their own but point to the same items, so an item must outlive each list
    // that holds it.
    SList(const SList& other) = default;
    SList& operator=(const SList& other) = default;

    void append(T* item) { SingleLinkedList::append(item); }
    void prepend(T* item) { SingleLinkedList::prepend(item); }
    void appendAll(const SList& other) { SingleLinkedList::appendAll(other); }
    void prependAll(const SList& other) { SingleLinkedList::prependAll(other); }
    void insertBefore(SListIter<T>& at, T* item) { SingleLinkedList::insertBefore(at, item); }
    void insertAllBefore(SListIter<T>& at, const SList& other) {
        SingleLinkedList::insertAllBefore(at, other);
    }
    void insertAfter(SListIter<T>& at, T* item) { SingleLinkedList::insertAfter(at, item); }
    void insertAllAfter(SListIter<T>& at, const SList& other) {
        SingleLinkedList::insertAllAfter(at, other);
    }
    void removeAt(SListIter<T>& at) { SingleLinkedList::removeAt(at); }
    void remove(const T* item) { SingleLinkedList::remove(item); }
    T* contains(const T* item) const { return static_cast<T*>(SingleLinkedList::contains(item)); }
    // An empty list has no head link to read the item from.
    T* first() const { return head() ? static_cast<T*>(head()->item) : nullptr; }
    T* last() const { return tail() ? static_cast<T*>(tail()->item) : nullptr; }
};

template <class T> class SListIter : public SingleLinkedListIterator {
public:
    explicit SListIter(const SList<T>& list) : SingleLinkedListIterator(list) {}

    T* next() { return static_cast<T*>(SingleLinkedListIterator::next()); }
    T* current() const { return static_cast<T*>(SingleLinkedListIterator::current()); }
};
