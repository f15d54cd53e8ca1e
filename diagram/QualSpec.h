// `QualSpec`, how the item references a label reader creates are
// qualified: by a repository item, by another reference of the diagram, or
// not at all. The item wins when both are set.
#pragma once

#include "repository/Item.h"

class FICompItemRef;
class FILabel;
class String;

class QualSpec {
public:
    QualSpec() = default;
    explicit QualSpec(const Item& qualifyingItem) : item(qualifyingItem) {}
    explicit QualSpec(FICompItemRef* qualifying) : qualifyingRef(qualifying) {}

    int isSet() const { return !item.isNil() || qualifyingRef != nullptr; }
    // A reference in the label over (begin, length) of its value, -1 for
    // the whole text; none, and nothing left in the label, when the named
    // text is blank or lies outside the value.
    FICompItemRef* newItemRef(FILabel* label, const String& itemType, int begin, int length) const;

    Item item;
    // Not owned.
    FICompItemRef* qualifyingRef = nullptr;
};
