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
    static void remove(Owner* owner, Item* item) {
        (owner->*List).remove(item);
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
        while ((owner->*List).count() > 0)
            remove(owner, (owner->*List).last());
    }
};
