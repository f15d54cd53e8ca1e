// The qualified name of a declaration: that of the item it declares.
#include "repository/Item.h"
#include "repository/WorkItem.h"

// A declaration without an item has no name to qualify: the empty text.
String WorkItem_proxy::qualifiedName(char separator) {
    guardAccess();
    const Item declared = item;
    if (declared.isNil())
        return String();
    return declared.proxy()->qualifiedName(separator);
}
