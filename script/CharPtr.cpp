// The hash of callback-table keys.
#include "script/CharPtr.h"

#include "foundation/String.h"

int32_t hashCharPtr(const CharPtr& key) {
    return hashString(key.text());
}
