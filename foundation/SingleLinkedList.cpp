// Linking and unlinking of the singly linked list.
#include "foundation/SingleLinkedList.h"

// Keeps a chain of owned links that starts in the list object itself, so changes at the front need
// no separate case. Insertions go through linkAfter and single removals through unlinkAfter, which
// keep tail_ on the last link, or null when the list is empty. Singly linked, it must walk from
// the front to find a predecessor, so inserting before or removing at an iterator takes time
// proportional to its position.
SingleLinkedList::SingleLinkedList(const SingleLinkedList& other) : SingleLink() {
    appendAll(other);
}

SingleLinkedList& SingleLinkedList::operator=(const SingleLinkedList& other) {
    // Clearing first would empty the source of a self-assignment.
    if (this != &other) {
        clear();
        appendAll(other);
    }
    return *this;
}

SingleLinkedList::~SingleLinkedList() {
    clear();
}

void SingleLinkedList::clear() {
    while (next) {
        SingleLink* link = next;
        next = link->next;
        delete link;
    }
    tail_ = nullptr;
}

void SingleLinkedList::linkAfter(SingleLink* before, SingleLink* first, SingleLink* last) {
    // The new chain takes over the old successor before that pointer is overwritten; a null
    // successor means the chain now ends the list.
    last->next = before->next;
    before->next = first;
    if (!last->next)
        tail_ = last;
}

void SingleLinkedList::spliceCopy(SingleLink* before, const SingleLinkedList& other) {
    // The copy is made before anything is linked, so `other` may be this list.
    SingleLink* first = nullptr;
    SingleLink* last = nullptr;
    // Appending the list to itself while walking it would never reach an end; [a, b] is copied
    // whole first and becomes [a, b, a, b].
    for (SingleLink* link = other.next; link; link = link->next) {
        SingleLink* copy = new SingleLink;
        copy->item = link->item;
        (last ? last->next : first) = copy;
        last = copy;
    }
    if (first)
        linkAfter(before, first, last);
}

void SingleLinkedList::append(void* item) {
    SingleLink* link = new SingleLink;
    link->item = item;
    linkAfter(tail_ ? tail_ : this, link, link);
}

void SingleLinkedList::prepend(void* item) {
    SingleLink* link = new SingleLink;
    link->item = item;
    linkAfter(this, link, link);
}

void SingleLinkedList::appendAll(const SingleLinkedList& other) {
    spliceCopy(tail_ ? tail_ : this, other);
}

void SingleLinkedList::prependAll(const SingleLinkedList& other) {
    spliceCopy(this, other);
}

// A null link matches nothing, so the walk stops at the last link, or at the list itself when
// empty. That makes inserting before a finished iterator an append.
SingleLink* SingleLinkedList::predecessor(const SingleLink* link) {
    SingleLink* before = this;
    while (before->next && before->next != link)
        before = before->next;
    return before;
}

void SingleLinkedList::insertBefore(SingleLinkedListIterator& at, void* item) {
    SingleLink* link = new SingleLink;
    link->item = item;
    // No link points to the list itself, so searching for it would run to the end instead of the
    // front.
    SingleLink* before = at.current_ == this ? this : predecessor(at.current_);
    linkAfter(before, link, link);
}

void SingleLinkedList::insertAllBefore(SingleLinkedListIterator& at,
                                       const SingleLinkedList& other) {
    spliceCopy(at.current_ == this ? this : predecessor(at.current_), other);
}

void SingleLinkedList::insertAfter(SingleLinkedListIterator& at, void* item) {
    SingleLink* link = new SingleLink;
    link->item = item;
    // The iterator stays where it is, so inserting x and then y after it leaves y before x.
    linkAfter(at.current_ ? at.current_ : (tail_ ? tail_ : this), link, link);
}

void SingleLinkedList::insertAllAfter(SingleLinkedListIterator& at, const SingleLinkedList& other) {
    spliceCopy(at.current_ ? at.current_ : (tail_ ? tail_ : this), other);
}

void SingleLinkedList::unlinkAfter(SingleLink* before) {
    SingleLink* link = before->next;
    before->next = link->next;
    // Removing the only link leaves the list object as predecessor, which must not become the
    // tail.
    if (tail_ == link)
        tail_ = before == this ? nullptr : before;
    delete link;
}

void SingleLinkedList::removeAt(SingleLinkedListIterator& at) {
    SingleLink* link = at.current_;
    if (!link || link == this || !link->item)
        return;
    SingleLink* before = predecessor(link);
    // The search ends on the last link when the iterator's link is not found.
    if (before->next != link)
        return; // not a link of this list
    unlinkAfter(before);
    // The old link is deleted, so the iterator must leave it; after removing the first link it
    // stands before the first again.
    at.current_ = before;
}

void SingleLinkedList::remove(const void* item) {
    for (SingleLink* before = this; before->next; before = before->next)
        if (before->next->item == item) {
            // Iterators standing on this link are not moved and must not be used afterwards.
            unlinkAfter(before);
            return;
        }
}

void* SingleLinkedList::contains(const void* item) const {
    for (SingleLink* link = next; link; link = link->next)
        if (link->item == item)
            return link->item;
    return nullptr;
}
