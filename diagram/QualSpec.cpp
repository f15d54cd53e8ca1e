#include "diagram/QualSpec.h"

#include "content/FICompItemRef.h"
#include "foundation/StringUtilities.h"

// Makes an item reference over part of a label's value.
FICompItemRef* QualSpec::newItemRef(FILabel* label, const String& itemType, int begin,
                                    int length) const {
    FICompItemRef* ref;
    if (!item.isNil())
        ref = new FICompItemRef(label, itemType, item, begin, length);
    else if (qualifyingRef != nullptr)
        ref = new FICompItemRef(label, itemType, qualifyingRef, begin, length);
    else
        ref = new FICompItemRef(label, itemType, 2, begin, length);
    // The name is read from the finished reference, so a blank one is deleted afterwards and
    // callers must be ready for null.
    if (removeWhitespace(ref->spacedName, 80).length() == 0) {
        delete ref;
        return nullptr;
    }
    return ref;
}
