// The renaming of the references to an item through an item finder. Both
// forms have an interim body until the client context can follow a renaming:
// they refuse what the remote operation would refuse, and otherwise send
// nothing and report that the renaming could not be done.
#include "foundation/ExceptionHandler.h"
#include "repository/ConfigVersion.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"

namespace {

// ERROR 120039 naming the first nil handle among those the remote operation
// refuses; -1 when one was nil, else 0.
int refuseNil(const Item& ref, const ConfigVersion& context) {
    const char* nil = ref.isNil() ? "ref" : context.isNil() ? "context" : nullptr;
    if (nil == nullptr)
        return 0;
    currentExceptionHandler().add(ERROR, 120039) << nil;
    return -1;
}

// ERROR 112275 with the texts of the item and of the configuration version
// and the new name between them; -1.
int cannotRename(const Item& ref, const String& newSpacedName, const ConfigVersion& context) {
    ref.proxy()->guardAccess();
    context.proxy()->guardAccess();
    currentExceptionHandler().add(ERROR, 112275)
        << ref.proxy()->text << newSpacedName << context.proxy()->text;
    return -1;
}

} // namespace

int ItemFinder_proxy::renameRefs(const Item& ref, const String& newSpacedName, int,
                                 const ConfigVersion& context, const ORB_Sequence<Diagram>&,
                                 ORB_Sequence<ItemChange>&, ORB_Sequence<FileChange>&) {
    if (refuseNil(ref, context) != 0)
        return -1;
    return cannotRename(ref, newSpacedName, context);
}

int ItemFinder_proxy::renameRefs(const Item& ref, const String& newSpacedName, int,
                                 const ConfigVersion& context) {
    if (refuseNil(ref, context) != 0)
        return -1;
    return cannotRename(ref, newSpacedName, context);
}
