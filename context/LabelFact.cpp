// The label fact's item facts and long name.
#include "context/LabelFact.h"

#include "context/ShortLongName.h"

// The key is read from the fact itself, so `fact` must not be null and its `type` must be set
// beforehand.
void LabelFact::addItemFact(ItemFact* fact) {
    itemFacts.add(fact->type, fact);
}

String LabelFact::longName() const {
    return ShortLongName::shortToLong(type);
}

ItemFact* LabelFact::firstItemFact() const {
    DictIter<String, ItemFact> it = itemFactIter();
    Assoc<String, ItemFact>* first = it.first();
    return first ? first->value : nullptr;
}
