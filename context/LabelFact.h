// `LabelFact`, the fact of one label type of one component type: how its text
// names repository items, how the text is aligned, whether a connector's
// segment carries it, which syntax variable checks it, and the facts of the
// item types it names.
#pragma once

#include "context/FactDictionary.h"
#include "context/ItemFact.h"
#include "foundation/String.h"

#include <cstdint>

class LabelFact {
public:
    // Stores `fact` under its type. An existing entry gets the new fact; the
    // replaced one is not deleted before this label fact, since item
    // references may still point at it.
    void addItemFact(ItemFact* fact);
    // The item facts in slot order, which is not the order they were added.
    DictIter<String, ItemFact> itemFactIter() const {
        return DictIter<String, ItemFact>(itemFacts);
    }
    // The long name of `type`, or the empty text.
    String longName() const;
    // The first item fact met in slot order, or null.
    ItemFact* firstItemFact() const;

    // Label type name, the key in the component fact.
    String type;
    // 0 free text; 1 the whole text is one item name; 2 a comma-separated
    // list of item names; 3 as 2 for texts with further structure.
    int32_t nameMode = 0;
    // 0 start, 1 centre, 2 end.
    int32_t hAlign = 1;
    int32_t vAlign = 1;
    // 1: made with a segment of the connector, 0: with the component.
    int32_t onSegment = 0;
    // The configuration variable holding the text's syntax; empty for the
    // default syntax.
    String syntaxName;
    // Keyed by item type code.
    FactDictionary<ItemFact> itemFacts;
};
