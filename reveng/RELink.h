// The two sides of a relation between model objects: a list on the owner
// and a reference on the item. An item stands in the list of its owner
// only, so adding it to a list takes it out of its former owner's first.
#pragma once

#include "foundation/CVList.h"

template <class Owner, class Item, CVList<Item> Owner::*List, Owner* Item::*Ref> class RELink {
public:
    static void add(Owner* owner, Item* item) {
        if (Owner* former = item->*Ref)
            remove(former, item);
        (owner->*List).append(item);
        item->*Ref = owner;
    }
    // The item stands once in the list; its slot is sought from both ends,
    // so that a list emptied from either end stays linear.
    static void remove(Owner* owner, Item* item) {
        (owner->*List).removeNearEnd(item);
        if (item->*Ref == owner)
            item->*Ref = nullptr;
    }
    // The item to `owner`'s list, or to none.
    static void set(Item* item, Owner* owner) {
        if (Owner* former = item->*Ref)
            remove(former, item);
        if (owner)
            add(owner, item);
    }
    // Every item of `owner`'s list to none, from the last.
    static void clear(Owner* owner) {
        CVList<Item>& list = owner->*List;
        while (list.count() > 0) {
            Item* item = list.last();
            list.removeLast();
            if (item->*Ref == owner)
                item->*Ref = nullptr;
        }
    }
};
