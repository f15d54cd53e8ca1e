// `SingleLinkedList`, a singly linked list of untyped item pointers for items
// appended and removed one by one, and its iterator. The list is itself the
// link before the first (its `next` is the head), which lets an iterator
// stand "before the first" and removal step back onto it. Links belong to the
// list; items never do. Items are never null: a null item ends every walk.
#pragma once

class SingleLinkedListIterator;

class SingleLink {
public:
    SingleLink* next = nullptr;
    void* item = nullptr;
};

class SingleLinkedList : public SingleLink {
public:
    SingleLinkedList() = default;
    // The items of `other`, in order.
    SingleLinkedList(const SingleLinkedList& other);
    SingleLinkedList& operator=(const SingleLinkedList& other);
    // Frees the links, never the items.
    ~SingleLinkedList();

    SingleLink* head() const { return next; }
    SingleLink* tail() const { return tail_; }
    bool isEmpty() const { return next == nullptr; }

    void append(void* item);
    void prepend(void* item);
    // All items of `other` (which may be this list), in order.
    void appendAll(const SingleLinkedList& other);
    void prependAll(const SingleLinkedList& other);

    // Before the iterator's current link; at the end when the iterator has
    // gone past the last link; at the front when it stands before the first.
    void insertBefore(SingleLinkedListIterator& at, void* item);
    void insertAllBefore(SingleLinkedListIterator& at, const SingleLinkedList& other);
    // After the iterator's current link; at the front when it stands before
    // the first; at the end when it has gone past the last.
    void insertAfter(SingleLinkedListIterator& at, void* item);
    void insertAllAfter(SingleLinkedListIterator& at, const SingleLinkedList& other);

    // Unlinks the iterator's current link (when it has one with an item);
    // the iterator steps back, so its next step yields the item that followed.
    void removeAt(SingleLinkedListIterator& at);
    // Unlinks the first link holding `item`; nothing when absent.
    void remove(const void* item);
    // `item` when a link holds it, else null.
    void* contains(const void* item) const;
    void clear();

private:
    // Links a fresh copy of the items of `other` in after `before`.
    void spliceCopy(SingleLink* before, const SingleLinkedList& other);
    void linkAfter(SingleLink* before, SingleLink* first, SingleLink* last);
    SingleLink* predecessor(const SingleLink* link);
    void unlinkAfter(SingleLink* before);

    SingleLink* tail_ = nullptr;
};

class SingleLinkedListIterator {
public:
    // Stands before the first link.
    explicit SingleLinkedListIterator(const SingleLinkedList& list)
        : current_(const_cast<SingleLinkedList*>(&list)) {}
    SingleLinkedListIterator(const SingleLinkedListIterator& other) = default;
    SingleLinkedListIterator& operator=(const SingleLinkedListIterator& other) = default;
    ~SingleLinkedListIterator() = default;

    // Steps to the next link and yields its item; null at the end (and
    // after it).
    void* next() {
        if (current_)
            current_ = current_->next;
        return current();
    }
    // The item of the current link; null before the first and at the end.
    void* current() const { return current_ ? current_->item : nullptr; }

private:
    friend class SingleLinkedList;
    // The list itself before the first step, null past the last link.
    SingleLink* current_;
};
