// The qualified name of an item, built on the client from the images of its
// qualifier chain: the outermost qualifier's name first, the item's own last.
#include <vector>

#include "foundation/ExceptionHandler.h"
#include "repository/Item.h"

// The chain comes from the repository and may close on itself, so it is
// walked as a loop that remembers every item met; one met again ends the walk
// with ERROR 112304 and the empty text. Only items whose images are not
// loaded yet cost a request; a failed load leaves its messages and the walk
// goes on with the fields as they are.
String Item_proxy::qualifiedName(char separator) {
    // Handles, so that no proxy of the chain goes while the walk runs.
    std::vector<Item> met;
    for (Item_proxy* at = this; at != nullptr; at = at->qualifier.proxy()) {
        for (const Item& seen : met) {
            if (seen.proxy() == at) {
                currentExceptionHandler().add(ERROR, 112304) << at->obid().text();
                return String();
            }
        }
        met.emplace_back(at);
        at->guardAccess();
    }
    String result;
    for (auto it = met.rbegin(); it != met.rend(); ++it) {
        if (it != met.rbegin())
            result += separator;
        result += it->proxy()->name;
    }
    return result;
}
