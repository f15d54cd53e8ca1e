// One tree, one root.
#include "platform/LogicalDrives.h"

namespace platform {

std::vector<std::string> logicalDriveRoots() {
    return {"/"};
}

} // namespace platform
