// The snapshot of a group version. Before the remote snapshot the client
// must freeze the working external files that the version's selectors take
// in, which needs the system version's file versions; until that exists the
// snapshot refuses what the remote half would refuse, and otherwise sends
// nothing beyond the image request its message may need, reports that it
// could not be taken and fails.
#include "foundation/ExceptionHandler.h"
#include "repository/ConfigVersion.h"
#include "repository/GroupVersion.h"
#include "repository/SavedGroupVersion.h"
#include "repository/SystemVersion.h"

SavedGroupVersion GroupVersion_proxy::snapshot(const SystemVersion& systemVersion,
                                               const ConfigVersion& context, const String&) {
    const char* refused = nullptr;
    if (systemVersion.isNil())
        refused = "systemVersion";
    else if (context.isNil())
        refused = "context";
    if (refused != nullptr) {
        currentExceptionHandler().add(ERROR, 120039) << refused;
        return SavedGroupVersion();
    }
    // A failed load leaves its messages; the text is reported as it is.
    guardAccess();
    currentExceptionHandler().add(ERROR, 112254) << text;
    return SavedGroupVersion();
}
