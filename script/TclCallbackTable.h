// `TclCallbackTable`, the callbacks a class answers by method name, its own
// and its superclasses'. The entries sit in the slots with their name's hash:
// a class starts as one copy of its superclass's slots, and growing hashes no
// name again. The names are not copied and must outlive the table.
#pragma once

#include <cstdint>
#include <vector>

class TclClassCB;

class TclCallbackTable {
public:
    // Room for count entries without growing.
    void reserve(unsigned count);
    // Enters the callback under name, in place of one entered before.
    void put(const char* name, TclClassCB* callback);
    // The callback under name, or null.
    TclClassCB* find(const char* name) const;
    bool isEmpty() const { return count_ == 0; }
    unsigned count() const { return count_; }

    // Calls visit(name, callback) for each entry, in no set order.
    template <class Visit> void forEach(Visit visit) const {
        for (const Slot& slot : slots_) {
            if (slot.name != nullptr) {
                visit(slot.name, slot.callback);
            }
        }
    }
    // Enters each entry of other, in place of those under the same names;
    // an empty table makes room for that many more besides.
    void putAll(const TclCallbackTable& other, unsigned room = 0);

private:
    struct Slot {
        const char* name;
        TclClassCB* callback;
        uint32_t hash;
    };

    // The slot of name: its own, or the empty one where it would go.
    unsigned slotOf(const char* name, uint32_t hash) const;
    void insert(const char* name, TclClassCB* callback, uint32_t hash);
    void rehash(unsigned slotCount);

    std::vector<Slot> slots_;
    unsigned count_ = 0;
};
