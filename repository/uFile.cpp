// The questions a file answers from its own image: whether it holds a
// diagram, whether its contents live outside the repository, and the
// qualified name of its item. No request beyond the image's own.
#include "repository/File.h"
#include "repository/Item.h"

int File_proxy::isDiagram() {
    guardAccess();
    return fileClass == File::matrix || fileClass == File::graph ? 1 : 0;
}

int File_proxy::isExternal() {
    guardAccess();
    return fileClass == File::externalText || fileClass == File::externalBinary ? 1 : 0;
}

String File_proxy::qualifiedName(char separator) {
    guardAccess();
    // A handle, so that the item stays while its chain is walked.
    const Item named = item;
    if (named.isNil())
        return String();
    return named.proxy()->qualifiedName(separator);
}
