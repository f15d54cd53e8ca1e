// A listing is one `LocationContents` turned into texts.
#include "foundation/DirectoryListing.h"

#include "foundation/FileErrorPosting.h"
#include "foundation/LocationContents.h"
#include "foundation/MessageMark.h"

// Reads the directory into a temporary first and empties the caller's list only once that has
// succeeded.
int listDirectory(const Location& location, CVList<String>& names, int sorted) {
    const MessageMark mark;
    LocationContents contents(location);
    if (mark.anyErrorSince()) {
        file_errors::postError(11026, location.chars());
        return -1;
    }
    if (sorted)
        contents.sort();
    names.deleteAll();
    const CVList<DirEntry>& list = contents.list();
    // Names are copied because the entries belong to contents, which ends with this call.
    for (int i = 0; i < list.count(); ++i)
        names.append(new String(*list[i]));
    return 0;
}
